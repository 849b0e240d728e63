// The recording message boxes of TestSupport.h: they install themselves as
// the message box provider, which lives with the windows in the platform.
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

RecordingMessageBoxes::RecordingMessageBoxes() : previous_(SetMessageBoxes(this)) {}

RecordingMessageBoxes::~RecordingMessageBoxes() { SetMessageBoxes(previous_); }

int RecordingMessageBoxes::Show(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                                TModalResult defaultButton)
{
    const size_t at = shown.size();
    shown.push_back({text, type, buttons, defaultButton});
    int answer = buttons == TMsgDlgButtons::mbOK ? mrOk : mrYes;
    if (whileShown_) {
        // The act runs once the box's own event loop runs, the box shown.
        QTimer::singleShot(0, [act = std::move(whileShown_)] {
            QWidget* box = QApplication::activeModalWidget();
            act();
            // Left open: ended with no button (not the box's escape button,
            // which could pass for an answer).
            if (auto* dialog = qobject_cast<QDialog*>(box); dialog && dialog->isVisible()) dialog->done(0);
        });
        whileShown_ = nullptr;
        IMessageBoxes* self = SetMessageBoxes(nullptr);  // the platform's own
        answer = MessageDlg(text, type, buttons, defaultButton);
        SetMessageBoxes(self);
    } else if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    shown[at].answer = answer;
    return answer;
}
