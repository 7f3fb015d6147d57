// Shell links (".lnk" files) in the published binary format, so that the links a script makes
// are the same files Windows programs read, and links made elsewhere can be read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbek {

struct ShellLinkData {
    std::string target;  // cp1252 path as the script gives it
    std::string arguments;
    std::string description;
    std::string workingFolder;
    std::string iconFile;
    int iconIndex = 0;
    std::uint16_t hotKey = 0;  // key code in the low byte, modifier bits in the high byte
    int showCommand = 1;       // the show command of the target's window (1: normal)
};

// The bytes of a link: header, link information with the target as local base path, and the
// description, working folder, arguments and icon location as Unicode strings.
std::string shellLinkBytes(const ShellLinkData& link);

// Whether the bytes begin with a shell link's header (its size and class identifier).
bool isShellLinkBytes(std::string_view bytes);

// A link read from its bytes; nothing when the header is not a link's or a part it announces
// runs past the end. Strings may be ANSI (cp1252) or Unicode; a target known only as an item
// list (no path) is "".
std::optional<ShellLinkData> parseShellLink(std::string_view bytes);

// Path forms of `ShellLink::pathName`, with the platform's values.
namespace linkpath {
inline constexpr int Short = 1;    // short (8.3) form of each existing component
inline constexpr int Network = 2;  // network form preferred: the long form here
inline constexpr int Raw = 4;      // as stored
}  // namespace linkpath

// `clShellLink`: one link, read from and saved to script paths. Every write of a property
// marks the link dirty; a dirty link with a file name and SaveOnTerminate set saves itself when
// it goes. The members that touch files return 0 or the platform error.
class ShellLink {
  public:
    ShellLink() = default;
    ~ShellLink();
    ShellLink(const ShellLink&) = delete;
    ShellLink& operator=(const ShellLink&) = delete;

    const ShellLinkData& data() const { return data_; }

    const std::string& arguments() const { return data_.arguments; }
    void setArguments(std::string_view v);
    const std::string& description() const { return data_.description; }
    void setDescription(std::string_view v);
    const std::string& workingDirectory() const { return data_.workingFolder; }
    void setWorkingDirectory(std::string_view v);
    const std::string& iconLocation() const { return data_.iconFile; }
    void setIconLocation(std::string_view v);  // keeps the icon index
    int iconIndex() const { return data_.iconIndex; }
    void setIconIndex(int v);  // keeps the icon file
    std::uint16_t hotKey() const { return data_.hotKey; }
    void setHotKey(std::uint16_t v);
    int windowStyle() const { return data_.showCommand; }
    void setWindowStyle(int v);

    // The target in one of the linkpath forms.
    std::string pathName(int format) const;
    // Sets the target. When the target is itself a shell link, this link becomes a copy of
    // that link's settings, following a chain of links up to kMaxLinkChain steps (a chain can
    // be a loop).
    void setPathName(std::string_view path);

    // Empty file: saves to the current file. Remember: saves to `file`, which becomes the
    // current file. Otherwise saves a copy; file name and dirty state stay.
    int saveToFile(std::string_view file, bool remember);
    // `mode` is the access mode the original opened the file with; reading needs none.
    int loadFromFile(std::string_view file, int mode);

    const std::string& fileName() const { return fileName_; }
    bool isDirty() const { return dirty_; }
    bool saveOnTerminate() const { return saveOnTerminate_; }
    void setSaveOnTerminate(bool v) { saveOnTerminate_ = v; }

    // Links followed at most by one target write: real chains are one or two links long, and
    // a loop stops after this many file reads.
    static constexpr int kMaxLinkChain = 16;

  private:
    void setPathNameFollowing(std::string_view path, int stepsLeft);

    ShellLinkData data_;
    std::string fileName_;
    bool dirty_ = false;
    bool saveOnTerminate_ = true;
};

}  // namespace orbek
