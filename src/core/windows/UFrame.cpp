/*
 * Builds the common look of a dialog. Build_Window_Frame styles the form, adds a title panel with
 * the software code and a bottom button panel, and returns pointers to these controls.
 * New_OK_Cancel places two buttons made by New_Button side by side in such a panel.
 */
#include "core/windows/UFrame.h"

#include "core/UComon.h"

TWindowFrame Build_Window_Frame(TForm& form, int clientWidth, int clientHeight)
{
    form.Font().SetName("Verdana");
    form.Font().SetSize(8);
    form.SetColor(Window_Color);
    form.SetPosition(TPosition::poScreenCenter);
    form.SetClientSize(clientWidth, clientHeight);

    TWindowFrame f;
    f.P_Title = new TPanel(&form);
    f.P_Title->SetBevelOuter(TBevelCut::bvNone);
    // The title panel takes the top 69 pixels and the button panel the bottom 40; the rest of the
    // client area lies between them.
    f.P_Title->SetHeight(69);
    f.P_Title->SetAlign(TAlign::alTop);
    f.L_SW_Code = new TLabel(f.P_Title);
    f.L_SW_Code->Font().SetHeight(-27);
    f.L_SW_Code->Font().SetColor(clGray);
    f.L_SW_Code->SetBounds(16, 6, 0, 0);
    f.L_SW_Code->SetCaption(UComon::SW_Code);
    f.L_SW_Desc = new TLabel(f.P_Title);
    f.L_SW_Desc->Font().SetStyle({fsBold});
    f.L_SW_Desc->Font().SetColor(clGray);
    f.L_SW_Desc->SetBounds(16, 44, 0, 0);

    f.P_Button = new TPanel(&form);
    f.P_Button->SetBevelOuter(TBevelCut::bvNone);
    f.P_Button->SetHeight(40);
    f.P_Button->SetAlign(TAlign::alBottom);
    return f;
}

TLbButton* New_Button(TWinControl* parent, int left, int top, int width, int height)
{
    auto* b = new TLbButton(parent);
    b->SetBounds(left, top, width, height);
    b->SetColor(0xEDF7F8);
    b->SetLightColor(clGray);
    b->SetShadowColor(clGray);
    b->SetHotTrackColor(clYellow);
    b->SetColorWhenDown(0x0080FF);
    b->SetStyle(bsEncarta);
    b->SetShowHint(true);
    return b;
}

std::pair<TLbButton*, TLbButton*> New_OK_Cancel(TPanel* panel, int okLeft, int width)
{
    // Buttons 28 high at top 6 leave 6 pixels below them in the 40-pixel button panel. Cancel
    // starts 8 pixels after OK: okLeft 100 and width 75 put Cancel at 183. Only Cancel gets a
    // modal result.
    TLbButton* ok = New_Button(panel, okLeft, 6, width, 28);
    TLbButton* cancel = New_Button(panel, okLeft + width + 8, 6, width, 28);
    cancel->SetModalResult(mrCancel);
    return {ok, cancel};
}
