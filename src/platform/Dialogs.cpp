/*
 * Routes message boxes through a replaceable provider. The built-in provider builds a QMessageBox
 * with plain text, the matching icon, the standard buttons and the requested default button, runs
 * it modally and maps the answer back to a modal result. MessageDlg and ShowError call whichever
 * provider is installed at that moment, and SetMessageBoxes swaps it, falling back to the built-in
 * one on null.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace {

class QtMessageBoxes : public IMessageBoxes {
public:
    int Show(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, TModalResult defaultButton) override
    {
        QMessageBox box;
        box.setText(QString::fromStdString(text));
        // Plain text, so any markup in the message shows as typed.
        box.setTextFormat(Qt::PlainText);
        switch (type) {
        case TMsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); break;
        case TMsgDlgType::mtError: box.setIcon(QMessageBox::Critical); break;
        case TMsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); break;
        case TMsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); break;
        }
        switch (buttons) {
        case TMsgDlgButtons::mbOK: box.setStandardButtons(QMessageBox::Ok); break;
        case TMsgDlgButtons::mbYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case TMsgDlgButtons::mbYesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        switch (defaultButton) {
        case mrOk: box.setDefaultButton(QMessageBox::Ok); break;
        case mrYes: box.setDefaultButton(QMessageBox::Yes); break;
        case mrNo: box.setDefaultButton(QMessageBox::No); break;
        case mrCancel: box.setDefaultButton(QMessageBox::Cancel); break;
        // mrNone and any other result leave the choice of default button to the platform.
        default: break;
        }
        // Any answer other than OK, Yes or No, such as closing the box, counts as mrCancel.
        switch (box.exec()) {
        case QMessageBox::Ok: return mrOk;
        case QMessageBox::Yes: return mrYes;
        case QMessageBox::No: return mrNo;
        default: return mrCancel;
        }
    }
};

QtMessageBoxes g_qt;
// Starts as the Qt provider and stays non-null, because SetMessageBoxes replaces null with it.
IMessageBoxes* g_provider = &g_qt;

} // namespace

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, TModalResult defaultButton)
{
    return g_provider->Show(text, type, buttons, defaultButton);
}

void ShowError(const std::string& text) { MessageDlg(text, TMsgDlgType::mtError, TMsgDlgButtons::mbOK); }

IMessageBoxes* SetMessageBoxes(IMessageBoxes* provider)
{
    IMessageBoxes* old = g_provider;
    g_provider = provider ? provider : &g_qt;
    return old;
}
