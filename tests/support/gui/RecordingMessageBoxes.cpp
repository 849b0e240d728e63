// The recording message boxes of TestSupport.h: they install themselves as
// the message box provider, which lives with the windows in the platform.
#include "support/TestSupport.h"

RecordingMessageBoxes::RecordingMessageBoxes() : previous_(SetMessageBoxes(this)) {}

RecordingMessageBoxes::~RecordingMessageBoxes() { SetMessageBoxes(previous_); }

int RecordingMessageBoxes::Show(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    shown.push_back({text, type, buttons});
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    return buttons == TMsgDlgButtons::mbOK ? mrOk : mrYes;
}
