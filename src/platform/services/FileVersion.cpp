/*
 * Hands version-block reads to one installed function object; with none installed, every file
 * answers an empty block.
 */
#include "platform/services/FileVersion.h"

namespace {
TFileVersionSource g_source;
}

std::vector<std::uint8_t> ReadFileVersionInfo(const std::string& FileName)
{
    return g_source ? g_source(FileName) : std::vector<std::uint8_t>{};
}

TFileVersionSource SetFileVersionSource(TFileVersionSource Source)
{
    TFileVersionSource old = std::move(g_source);
    g_source = std::move(Source);
    return old;
}
