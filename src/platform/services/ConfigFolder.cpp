/*
 * Works out the per-user configuration folder and turns arbitrary text into one safe file name. An
 * override set through SetUserConfigFolder takes precedence over the environment lookup.
 */
#include "platform/services/ConfigFolder.h"

#include "platform/services/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

std::string g_override;

std::string HomeFolder()
{
    // Falls back to the password database when HOME is unset or empty, and to an empty text when
    // both fail.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

std::string ProgramName()
{
    std::error_code ec;
    // The executable's own path, read from the /proc link; the folder is named after its file name
    // without extension.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string name = ec ? std::string() : exe.stem().string();
    return name.empty() ? std::string("Zelvator") : name;
}

} // namespace

std::string UserConfigFolder()
{
    if (!g_override.empty()) return g_override;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, because only a value starting with '/' counts.
    const std::string base = xdg && *xdg == '/' ? std::string(xdg) : PathJoin(HomeFolder(), ".config");
    return PathJoin(base, ProgramName());
}

std::string SetUserConfigFolder(const std::string& Folder) { return std::exchange(g_override, Folder); }

std::string PlainFileNameOf(const std::string& Text)
{
    // The "_" prefix keeps reserved names from naming the folder itself or its parent.
    if (Text.empty() || Text == "." || Text == "..") return "_" + Text;
    std::string name = Text;
    for (char& ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Works byte by byte, so the bytes of UTF-8 characters (128 and above, except 127) are
        // kept.
        if (c < 32 || c == 127 || std::string_view("/\\:*?\"<>|").find(ch) != std::string_view::npos) ch = '_';
    }
    return name;
}
