/*
 * Lists the folder names under Projects_Root each time the dialog shows, preselects the open
 * configuration and keeps the chosen folder's name in Name_Conf. FormShow loads SL, copies it into
 * the list and derives the open configuration's name from Project_Folder. Search_Open_Conf turns
 * that name into an index. Clicks then set Name_Conf from SL by the selected index, so the list's
 * display text never serves as the name. OK closes the dialog through the button's modal result.
 */
#include "app/UOpenConf.h"

#include "core/UComon.h"
#include "core/windows/ULanguage.h"
#include "platform/services/Paths.h"
#include "platform/services/SysUtils.h"

using ULanguage::Text;

TFOpenConf::TFOpenConf()
{
    Frame = Build_Window_Frame(*this, 377, 351);
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    SetClientSize(377, 351);
    Label1 = new TLabel(this);
    Label1->SetBounds(16, 78, 0, 0);
    ListBox1 = new TListBox(this);
    ListBox1->SetBounds(16, 96, 345, 351 - 40 - 96 - 8);
    // With all four anchors the list grows and shrinks with the window.
    ListBox1->SetAnchors(akLeft | akTop | akRight | akBottom);
    ListBox1->SetShowHint(true);
    ListBox1->OnClick = [this](TControl*) { ListBox1Click(); };
    std::tie(Btn_OK, Btn_Cancel) = New_OK_Cancel(Frame.P_Button, 377 - 2 * 118);
    Btn_OK->SetModalResult(mrOk);
    Btn_OK->SetAnchors(akRight | akTop);
    Btn_Cancel->SetAnchors(akRight | akTop);
    OnShow = [this](TControl*) { FormShow(); };
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    SetCaption(Text(200));
    Frame.L_SW_Desc->SetCaption(Text(201));
    Label1->SetCaption(Text(202));
    Btn_OK->SetCaption(Text(203));
    Btn_Cancel->SetCaption(Text(204));
    ListBox1->SetHint(Text(205));
    Btn_OK->SetHint(Text(206));
    Btn_Cancel->SetHint(Text(207));
}

void TFOpenConf::Load_Existing_Configuration() { SL = ListFolders(UComon::Projects_Root); }

int TFOpenConf::Search_Open_Conf(const std::string& snc) const
{
    // Folders may differ in case only ("Second", "second"): the exact name
    // first, then the first one that matches without regard to case.
    for (size_t i = 0; i < SL.size(); ++i)
        if (SL[i] == snc) return static_cast<int>(i);
    for (size_t i = 0; i < SL.size(); ++i)
        if (SameText(SL[i], snc)) return static_cast<int>(i);
    return -1;
}

void TFOpenConf::FormShow()
{
    Load_Existing_Configuration();
    ListBox1->Items().Assign(SL);
    std::string current;
    const std::string prefix = UComon::Projects_Root + PathDelim;
    // A name is found only for a folder directly under Projects_Root: Projects_Root, PathDelim and
    // "Second" give "Second". Any other folder leaves current empty.
    if (UComon::Project_Folder.rfind(prefix, 0) == 0) current = UComon::Project_Folder.substr(prefix.size());
    int i = current.empty() ? -1 : Search_Open_Conf(current);
    // With no match, or no open configuration, the first entry is selected. An empty list selects
    // nothing and leaves Name_Conf as it was.
    if (i < 0 && !SL.empty()) i = 0;
    if (i >= 0) {
        ListBox1->SetItemIndex(i);
        Name_Conf = SL[static_cast<size_t>(i)];
    }
}

void TFOpenConf::ListBox1Click()
{
    // The folder's real name: the list shows a name that is no valid text
    // with replacement characters.
    const int i = ListBox1->ItemIndex();
    // ItemIndex is -1 when nothing is selected, and the bounds check then leaves Name_Conf
    // unchanged.
    if (i >= 0 && static_cast<size_t>(i) < SL.size()) Name_Conf = SL[static_cast<size_t>(i)];
}
