/*
 * Turns a column-size location and key into an INI file path and keeps that file in memory,
 * passing reads and writes straight through until Update writes it out.
 */
#include "widgets/grid_io/GridIniStore.h"

#include "widgets/ExStringGrid.h"

#include "platform/services/ConfigFolder.h"
#include "platform/services/Paths.h"

namespace {
bool InConfigFolder(TColumnSizeLocation Location, const std::string& Key)
{
    // Registry locations always map into the configuration folder; INI keys only when they carry
    // no directory.
    return Location == clRegistry || ExtractFileDir(Key).empty();
}
} // namespace

bool ColumnStoreNamed(TExStringGrid& Grid)
{
    const TColumnSize& cs = Grid.ColumnSize();
    return !cs.Key.empty() && !cs.Section.empty() && !Grid.ComponentState().Contains(csDesigning);
}

std::string GridIniFileName(TColumnSizeLocation Location, const std::string& Key)
{
    // A key with a directory is used as given; otherwise an INI key becomes a file of the
    // configuration folder and a registry key its plain file name plus .ini.
    if (!InConfigFolder(Location, Key)) return Key;
    return PathJoin(UserConfigFolder(), Location == clRegistry ? PlainFileNameOf(Key) + ".ini" : Key);
}

TGridIniStore::TGridIniStore(TColumnSizeLocation Location, const std::string& Key)
    : FInConfigFolder(InConfigFolder(Location, Key)), FIni(GridIniFileName(Location, Key))
{
}

int TGridIniStore::ReadInteger(const std::string& Section, const std::string& Name, int Default) const
{
    return FIni.ReadInteger(Section, Name, Default);
}

void TGridIniStore::WriteInteger(const std::string& Section, const std::string& Name, int Value)
{
    FIni.WriteInteger(Section, Name, Value);
}

std::string TGridIniStore::ReadString(const std::string& Section, const std::string& Name,
                                      const std::string& Default) const
{
    return FIni.ReadString(Section, Name, Default);
}

void TGridIniStore::WriteString(const std::string& Section, const std::string& Name, const std::string& Value)
{
    FIni.WriteString(Section, Name, Value);
}

void TGridIniStore::Update()
{
    // The registry creates a missing key; its stand-in its folder.
    if (FInConfigFolder) ForceDirectories(ExtractFileDir(FileName()));
    // Files outside the configuration folder reach this write without any folder being created.
    FIni.UpdateFile();
}
