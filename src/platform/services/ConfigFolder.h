#pragma once
// The user's configuration folder of the program: settings that belong to
// the user rather than to a configuration (a grid's column widths and
// order, for example).

#include <string>

// $XDG_CONFIG_HOME when it names an absolute folder, else ".config" in the
// user's home folder, and in it a folder of the program's name (the
// executable's file name). Not created here. A folder set with
// SetUserConfigFolder replaces the lookup.
std::string UserConfigFolder();
// Points UserConfigFolder at Folder ("" restores the lookup); answers the
// folder set before ("" when none was).
std::string SetUserConfigFolder(const std::string& Folder);
// A text as one file name: every character that cannot stand in a file
// name (a control character, "/", "\", ":", "*", "?", '"', "<", ">", "|")
// becomes "_", and "", "." and ".." become "_", "_." and "_.."; so the name
// never leads out of the folder it is put in.
std::string PlainFileNameOf(const std::string& Text);
