#pragma once
// The INI files a grid keeps settings in outside the program: the column
// store of its ColumnSize settings (column widths and order; the column
// grid's column positions) and its print settings. Writes stay in memory
// until Update.
//
// clIniFile: the file Key (a bare file name lies in the user's
// configuration folder). clRegistry: a file of the user's configuration
// folder named after the key path, the section its sub-key (the platform
// has no registry): "Software\Maker\Grid" is "Software_Maker_Grid.ini";
// a key naming a path is only a file name there.

#include "widgets/CellGraphic.h"

#include "platform/services/IniFiles.h"

#include <string>

class TExStringGrid;

// Whether the grid's ColumnSize names a store: a Key and a Section (and the
// grid is not being designed). The column-store operations do nothing
// otherwise.
bool ColumnStoreNamed(TExStringGrid& Grid);

std::string GridIniFileName(TColumnSizeLocation Location, const std::string& Key);

class TGridIniStore {
public:
    TGridIniStore(TColumnSizeLocation Location, const std::string& Key);
    const std::string& FileName() const { return FIni.FileName(); }
    // A decimal (or "$"/"0x" hexadecimal) value; Default when the name is
    // absent or its value is no number.
    int ReadInteger(const std::string& Section, const std::string& Name, int Default) const;
    void WriteInteger(const std::string& Section, const std::string& Name, int Value);
    std::string ReadString(const std::string& Section, const std::string& Name, const std::string& Default) const;
    void WriteString(const std::string& Section, const std::string& Name, const std::string& Value);
    // Writes the file back, also after reading only (an absent file is
    // created, in the configuration folder with that folder). EInOutError
    // naming the file when it cannot be written.
    void Update();

private:
    bool FInConfigFolder;
    TMemIniFile FIni;
};
