// JScript through QJSEngine: the bridge object, the time limit, the error position.
#include "ui/qt/js_engine.h"

#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/cp1252.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kTimeLimitText{"Zeitlimit überschritten"};

QString fromScript(const std::string& cp1252) {
    return QString::fromStdString(cp1252ToUtf8(cp1252));
}
std::string toScript(const QString& s) { return utf8ToCp1252(s.toStdString()); }

// The `Orbek` object: reads and writes script variables, calls labels, reports errors.
class OrbekBridge : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Version READ version CONSTANT)

  public:
    explicit OrbekBridge(const ScriptBridge& b) : b_(b) {}
    QString version() const { return fromScript(b_.version); }

    // Var(name) reads; Var(name, value) writes (JScript has no assignable property with an
    // argument).
    Q_INVOKABLE QJSValue Var(const QJSValue& name, const QJSValue& value = QJSValue()) {
        if (value.isUndefined()) return QJSValue(fromScript(b_.getVar(toScript(name.toString()))));
        b_.setVar(toScript(name.toString()), toScript(value.toString()));
        return QJSValue();
    }
    Q_INVOKABLE bool Aufruf(const QJSValue& label) { return b_.aufruf(toScript(label.toString())); }
    Q_INVOKABLE bool GeheZu(const QJSValue& label) { return b_.geheZu(toScript(label.toString())); }
    Q_INVOKABLE void RaiseError(const QJSValue& text, const QJSValue& description,
                                const QJSValue& onlyIfError = QJSValue(false),
                                const QJSValue& handleError = QJSValue(false)) {
        b_.raiseError(toScript(text.toString()), toScript(description.toString()),
                      onlyIfError.toBool(), handleError.toBool());
    }

  private:
    const ScriptBridge& b_;
};

// Interrupts the engine when the time limit has passed; stops waiting when the code is done.
class Watchdog {
  public:
    Watchdog(QJSEngine& engine, int timeOutMs) {
        if (timeOutMs <= 0) return;
        thread_ = std::thread([this, &engine, timeOutMs] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!cv_.wait_for(lock, std::chrono::milliseconds(timeOutMs), [this] { return done_; }))
                engine.setInterrupted(true);
        });
    }
    ~Watchdog() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        cv_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
};

// The bridge's members are globals as well as members of `Orbek`.
constexpr const char* kGlobals =
    "(function(o){ var g = this;"
    " g.Var = function(){ return o.Var.apply(o, arguments); };"
    " g.Aufruf = function(l){ return o.Aufruf(l); };"
    " g.GeheZu = function(l){ return o.GeheZu(l); };"
    " g.RaiseError = function(){ return o.RaiseError.apply(o, arguments); };"
    " Object.defineProperty(g, 'Version', { get: function(){ return o.Version; } });"
    "})";

// The engine gives the line on the error object; the column only in the first entry of the
// trace ("function:line:column:file"), and only where it knows it (syntax errors).
ScriptLanguageResult errorOf(const QJSValue& error, const QStringList& trace) {
    ScriptLanguageResult r;
    r.errorNumber = 1;
    r.line = error.property(QStringLiteral("lineNumber")).toInt();
    if (!trace.isEmpty()) {
        const QStringList parts = trace.first().split(QLatin1Char(':'));
        if (parts.size() >= 3) {
            if (r.line <= 0) r.line = parts[1].toInt();
            r.column = parts[2].toInt() > 0 ? parts[2].toInt() : 0;
        }
    }
    if (r.line <= 0) r.line = 1;
    r.description = toScript(error.toString());
    return r;
}

}  // namespace

ScriptLanguageResult runScriptLanguageQt(const ScriptLanguageRequest& request,
                                         const ScriptBridge& bridge) {
    if (request.language != 'J') {
        ScriptLanguageResult none;
        none.available = false;
        return none;
    }
    QJSEngine engine;
    OrbekBridge orbek(bridge);
    QJSValue object = engine.newQObject(&orbek);
    engine.globalObject().setProperty(QStringLiteral("Orbek"), object);
    QJSValue install = engine.evaluate(QString::fromLatin1(kGlobals));
    install.callWithInstance(engine.globalObject(), {object});
    // The bridge object belongs to this function, not to the engine's garbage collector.
    QJSEngine::setObjectOwnership(&orbek, QJSEngine::CppOwnership);

    QString code = fromScript(request.code);
    code.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Watchdog watchdog(engine, request.timeOutMs);
    QStringList trace;
    QJSValue result = engine.evaluate(code, QStringLiteral("Skript"), 1, &trace);
    if (!result.isError() && !request.name.empty()) {
        QJSValue routine = engine.globalObject().property(fromScript(request.name));
        result = routine.isCallable() ? routine.call() : QJSValue();
    }
    if (result.isError()) return errorOf(result, trace);
    if (engine.hasError()) return errorOf(engine.catchError(), trace);
    if (engine.isInterrupted()) {
        ScriptLanguageResult r;
        r.errorNumber = 1;
        r.line = 1;
        r.description = kTimeLimitText.str();
        return r;
    }
    return {};
}

}  // namespace orbek

#include "js_engine.moc"
