// Shared test helpers.
#include "support/test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "base/cp1252.h"
#include "interp/run_script.h"
#include "script/listing.h"
#include "script/script_reader.h"

namespace orbek::test {

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place with a unique name and creates the folder.
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/orbek-test-XXXXXX";
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

ScopedEnv::~ScopedEnv() {
    // Restores in reverse order, so a variable set twice ends with the value it had before the
    // first set.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
        it->second ? ::setenv(it->first.c_str(), it->second->c_str(), 1)
                   : ::unsetenv(it->first.c_str());
}

void ScopedEnv::set(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    // nullopt records that the variable was unset, so the destructor unsets it instead of setting
    // it empty.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
}

void writeFile(const std::string& path, const std::string& bytes) {
    // Write errors are not reported. A bad path just leaves no file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from parsing as a function declaration. A missing file gives
    // an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string compiled(const std::string& listing) { return compileListing(listing); }

int RecordingDialogs::messageBox(const MessageBoxRequest& r) {
    const int a = answers.messageBox(r);
    // The fields are kind, box, input, answer, title and value, so the input request stays empty
    // here.
    shown.push_back({"message", r, {}, a, {}, {}});
    return a;
}

InputResult RecordingDialogs::input(const InputRequest& r) {
    InputResult res = answers.input(r);
    shown.push_back({"input", {}, r, res.answer, {}, {}});
    return res;
}

namespace {
// Shared by the choosers: records the kind, title, button and chosen text, then passes the result
// on unchanged.
InputResult recordChoice(std::vector<RecordingDialogs::Shown>& shown, const char* kind,
                         const std::string& title, InputResult res) {
    RecordingDialogs::Shown s;
    s.kind = kind;
    s.answer = res.answer;
    s.title = title;
    s.value = res.text;
    shown.push_back(std::move(s));
    return res;
}
}  // namespace

InputResult RecordingDialogs::choosePrinter(const PrinterRequest& r) {
    return recordChoice(shown, "printer", r.title, answers.choosePrinter(r));
}
InputResult RecordingDialogs::chooseFile(const FileRequest& r) {
    // Kept so tests can check the filters and options a command asked for.
    lastFile = r;
    return recordChoice(shown, "file", r.title, answers.chooseFile(r));
}
InputResult RecordingDialogs::chooseFolder(const FolderRequest& r) {
    lastFolder = r;
    return recordChoice(shown, "folder", r.title, answers.chooseFolder(r));
}
// Recorded under "folder" like chooseFolder, so `kind` alone does not tell the two apart.
InputResult RecordingDialogs::browseFolder(const BrowseRequest& r) {
    return recordChoice(shown, "folder", r.title, answers.browseFolder(r));
}
InputResult RecordingDialogs::chooseFont(const FontRequest& r) {
    return recordChoice(shown, "font", r.title, answers.chooseFont(r));
}
InputResult RecordingDialogs::chooseColor(const ColorRequest& r) {
    return recordChoice(shown, "color", r.title, answers.chooseColor(r));
}
InputResult RecordingDialogs::chooseGroup(const GroupRequest& r) {
    return recordChoice(shown, "group", r.title, answers.chooseGroup(r));
}

void RuntimeFixture::load(const std::string& listing) {
    ScriptHeader h;
    // A "^Test" line is put before the listing ahead of compiling. The lines and header then
    // replace whatever program was loaded before.
    ScriptReadResult r = parseScriptText(compiled("^Test\n" + listing), 0, h, rt->decoders);
    rt->program.lines = std::move(r.lines);
    rt->header = std::move(r.header);
}

// Runs synchronously; it returns when the script ends or waits for events.
void RuntimeFixture::run(int startLine) { RunScript(*rt, startLine, 1); }

std::string cp(const std::string& utf8) { return utf8ToCp1252(utf8); }

}  // namespace orbek::test
