#pragma once
// New configuration dialog: creates PROJECTS/<name> with its "bin" folder
// and makes it the open configuration.

#include "core/windows/UFrame.h"
#include "core/windows/ULanguage.h"

class TFNew_Project : public TForm {
public:
    TFNew_Project();

    TWindowFrame Frame;
    TLabel* Label1;
    TEdit* E_New_Proj;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;

    void Set_Lang();
    // Checks the typed name, creates the folders and closes with mrOk; on
    // failure shows text 107, 106 or 105 and the dialog stays open.
    void Btn_OKClick();

private:
    void FormShow();
    ULanguage::TSet_Lang_Registration langRegistration_{ULanguage::TLangWindow::New_Project, [this] { Set_Lang(); }};
};

inline TFNew_Project* FNew_Project = nullptr;
