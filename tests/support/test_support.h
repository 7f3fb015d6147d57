// Shared test helpers: temporary folders, fixtures written in the listing form, a runtime with
// recorded dialogs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interp/host.h"
#include "interp/runtime.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"

namespace orbek::test {

// A fresh folder below the system's temporary folder, removed with everything in it at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Sets environment variables for the life of the object and restores the previous values.
class ScopedEnv {
  public:
    ScopedEnv() = default;
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    void set(const std::string& name, const std::string& value);

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// Compiles a listing (UTF-8) into the bytes of a compiled script.
std::string compiled(const std::string& listing);

// Dialogs that record every request and answer from a queue (default answers when empty).
class RecordingDialogs : public Dialogs {
  public:
    struct Shown {
        std::string
            kind;  // "message", "input", "file", "folder", "font", "color", "group", "printer"
        MessageBoxRequest box;
        InputRequest input;
        int answer = 0;
        std::string title;  // of a chooser
        std::string value;  // a chooser's result
    };
    int messageBox(const MessageBoxRequest& r) override;
    InputResult input(const InputRequest& r) override;
    InputResult choosePrinter(const PrinterRequest& r) override;
    InputResult chooseFile(const FileRequest& r) override;
    InputResult chooseFolder(const FolderRequest& r) override;
    InputResult browseFolder(const BrowseRequest& r) override;
    InputResult chooseFont(const FontRequest& r) override;
    InputResult chooseColor(const ColorRequest& r) override;
    InputResult chooseGroup(const GroupRequest& r) override;
    // The last file and folder requests, for checks of what a command asked.
    FileRequest lastFile;
    FolderRequest lastFolder;
    void answer(int button, std::string text = {}) { answers.addAnswer(button, std::move(text)); }

    std::vector<Shown> shown;
    ScriptedDialogs answers;
};

// A runtime with recorded dialogs and no events.
struct RuntimeFixture {
    RecordingDialogs dialogs;
    QuietHost host;
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>(dialogs, host);

    // Puts the command lines of a listing into the program (header lines are applied too).
    void load(const std::string& listing);
    // Runs the program as the main run from line 0.
    void run(int startLine = 0);
};

// cp1252 from UTF-8, for readable expectations.
std::string cp(const std::string& utf8);

}  // namespace orbek::test
