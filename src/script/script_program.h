// The compiled script in memory: its lines and its header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orbek {

using CommandCode = std::int32_t;

// What the interpreter worked out about a line the first time it ran (its parse, its
// substitution plan). The interpreter defines what it holds.
struct LineCache {
    virtual ~LineCache() = default;
};

// The cache travels with its line when the line moves, and a copy of a line starts without
// one: a copied line may be changed, and its cache belongs to the text it was made from.
class LineCacheSlot {
  public:
    LineCacheSlot() = default;
    LineCacheSlot(const LineCacheSlot&) noexcept {}
    LineCacheSlot& operator=(const LineCacheSlot&) noexcept {
        cache_.reset();
        return *this;
    }
    LineCacheSlot(LineCacheSlot&&) noexcept = default;
    LineCacheSlot& operator=(LineCacheSlot&&) noexcept = default;
    ~LineCacheSlot() = default;

    LineCache* get() const { return cache_.get(); }
    LineCache& set(std::unique_ptr<LineCache> cache) const {
        cache_ = std::move(cache);
        return *cache_;
    }

  private:
    mutable std::unique_ptr<LineCache> cache_;
};

struct ScriptLine {
    CommandCode Code = 0;
    std::string Parameter;   // cp1252, exactly as stored after the version conversions
    std::int16_t Flags = 0;  // bit 0: the line is disabled
    LineCacheSlot cache;     // filled by the interpreter on the line's first run

    bool disabled() const { return (Flags & 1) != 0; }
};

struct ScriptProgram {
    std::vector<ScriptLine> lines;
    int LineCount() const { return static_cast<int>(lines.size()); }
    bool empty() const { return lines.empty(); }
};

// Per-script header values and run settings. Booleans are int16 with true = -1.
struct ScriptHeader {
    std::string FileName;
    std::string ExeName;
    std::string Title;
    std::string Password;
    std::string Parameter;
    std::string IconFile;
    std::string InfoC, InfoF, InfoN;
    std::string Comment;
    std::string InfoD, InfoT, InfoO;
    std::string Version;
    std::string InfoP, InfoI;
    std::int32_t Build = 0;
    std::int16_t Encrypted = 0;
    std::int16_t OptionV1 = -1;
    std::int32_t Unit = 6;  // 6 = millimetres, the unit every script length uses
    std::vector<std::string> Resources{std::string()};  // element 0 stays empty
    // Run settings, set at run start rather than read from the file.
    std::int16_t ShowErrors = -1;
    std::string ErrorLabel;
    std::int16_t PictureMode = 0;
    std::int16_t Optimizations = 0;
    std::int32_t OptionV2 = 0;
    std::int32_t OptionV6 = 0;
    // The format version read from the "°" line (0 without one); kept for tools and for the
    // scrambled-line rule.
    float FormatVersion = 0.0f;
};

}  // namespace orbek
