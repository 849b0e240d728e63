#pragma once
// Helpers shared by the tests: temporary folders, file access and a
// recording double of the message boxes.

#include "platform/Dialogs.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const;

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// The message of what f throws; "(no error)" when it throws nothing.
std::string ThrownMessage(const std::function<void()>& f);
// Test data shipped with the tests (tests/data/<name>).
std::string TestDataPath(const std::string& name);

// Something else than a regular file standing at a path, for the tests of
// the readers that must report it. A pipe is held open by a writer that
// never writes, so a reader that waited for its data would wait for ever
// (Release lets such a reader end).
class NonFile {
public:
    enum Kind { Pipe, Folder, DanglingLink, DeviceLink };
    static constexpr Kind All[] = {Pipe, Folder, DanglingLink, DeviceLink};
    NonFile(const std::string& path, Kind kind);
    ~NonFile() { Release(); }
    NonFile(const NonFile&) = delete;
    NonFile& operator=(const NonFile&) = delete;
    // Whether the same kind of thing still stands at the path.
    bool Unchanged() const;
    void Release();
    static const char* Name(Kind kind);

private:
    std::string path_;
    Kind kind_;
    int writer_ = -1;
};

// A full disk, as far as the files this process writes while the object
// lives: no file may grow beyond `bytes` (the process's file size limit,
// with its signal ignored, so a write past it fails as on a full disk).
// Pipes and terminals are not limited.
class FullDisk {
public:
    explicit FullDisk(unsigned long long bytes);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    unsigned long long oldSoft_;
    void (*oldHandler_)(int);
};

// Records every message box and answers from a script (default: OK for
// mbOK, Yes for questions). Installs itself while alive. Built into the
// test support of programs with windows (support/gui/), which the programs
// on GUI-free libraries do not link.
class RecordingMessageBoxes : public IMessageBoxes {
public:
    struct Shown {
        std::string text;
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        // The button Return presses, by its modal result (mrNone: the
        // platform's choice, the first button).
        TModalResult defaultButton = mrNone;
        int answer = mrNone;
    };
    RecordingMessageBoxes();
    ~RecordingMessageBoxes() override;
    int Show(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, TModalResult defaultButton) override;

    void Answer(int modalResult) { answers.push_back(modalResult); }
    // The next box is recorded and then shown as the program shows it, the
    // platform's own modal message box, and act runs while it shows (keys
    // pressed at it with PressSystemKey); the answer is that of the button
    // the act pressed. A box the act leaves open is closed (mrCancel), so a
    // test never waits on it.
    void ShowNextAsTheProgram(std::function<void()> act) { whileShown_ = std::move(act); }
    std::vector<Shown> shown;
    std::deque<int> answers;

private:
    IMessageBoxes* previous_;
    std::function<void()> whileShown_;
};
