// The status window on Qt: a tool window with the main text, the status line, the bar area
// (a kept picture) and the cancel button.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "ui/status_window.h"

class QLabel;
class QPushButton;

namespace orbek {

class Runtime;

// The bar area: a picture that is kept across repaints and grows with the area.
class StatusBarArea : public QWidget {
  public:
    explicit StatusBarArea(QWidget* parent);
    void paint(const std::vector<BarRect>& rects);
    const QImage& image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QImage image_;
};

class StatusForm : public QWidget {
  public:
    StatusForm();
    // Puts the parts where they belong for the present width (also while hidden, when Qt
    // holds the resize event back until the window is shown).
    void layoutParts();
    QLabel* text = nullptr;
    QLabel* status = nullptr;
    StatusBarArea* bar = nullptr;
    QPushButton* cancel = nullptr;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // Esc anywhere in the window presses the cancel button, as the button's own click does.
    void keyPressEvent(QKeyEvent* event) override;
};

class QtStatusWindow : public StatusWindow {
  public:
    QtStatusWindow();
    ~QtStatusWindow() override;
    bool isVisible() const override;
    void setText(std::string_view text) override;
    void setStatusLine(std::string_view text) override;
    void setCaption(std::string_view text) override;
    void center() override;
    void setLeft(int twips) override;
    void setTop(int twips) override;
    void setWidth(int twips) override;
    void disableCancel() override;
    void setTopmost(bool on) override;
    void show(int owner) override;
    void close() override;
    void barSize(int& width, int& height) const override;
    void paintBar(const std::vector<BarRect>& rects) override;

    StatusForm* form() const { return form_; }
    // The display window that owns the status window (0: none); set before show.
    std::function<QWidget*(int)> ownerWidget;

  private:
    double twipsPerPixel() const;
    QPointer<StatusForm> form_;
};

// Fills the runtime's status-window hooks: the window made on first use, closed by `U` and at
// the program end; the file commands' progress.
void connectStatusWindow(Runtime& rt);

}  // namespace orbek
