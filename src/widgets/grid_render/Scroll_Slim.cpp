// TExStringGrid: the slim scrollers of ScrollType ssMetro, which take the
// place of the window's scroll bars along the right and bottom edges.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_render/ScrollControl.h"

#include "platform/GridView.h"

namespace {

TScrollControl* FindScroller(const TExStringGrid& G, TScrollDirection Dir)
{
    const TGridView* v = G.View();
    if (!v) return nullptr;
    for (int i = 0; i < v->ControlCount(); ++i)
        if (auto* s = dynamic_cast<TScrollControl*>(v->Controls(i)); s && s->Direction() == Dir) return s;
    return nullptr;
}

} // namespace

TScrollControl* TExStringGrid::VScrollControl() const { return FindScroller(*this, sdVertical); }
TScrollControl* TExStringGrid::HScrollControl() const { return FindScroller(*this, sdHorizontal); }

void TExStringGrid::CreateScrollControls()
{
    if (!View()) return;
    if (!VScrollControl()) {
        auto* s = new TScrollControl(View());
        s->SetDirection(sdVertical);
        s->SetBounds(0, 0, 6, ClientHeight());
        s->SetAlign(TAlign::alRight);
        s->SetVisible(true);
    }
    if (!HScrollControl()) {
        auto* s = new TScrollControl(View());
        s->SetDirection(sdHorizontal);
        s->SetBounds(0, 0, ClientWidth(), 6);
        s->SetAlign(TAlign::alBottom);
        s->SetVisible(true);
    }
}

void TExStringGrid::FreeScrollControls()
{
    delete VScrollControl();
    delete HScrollControl();
}

void TExStringGrid::SetScrollType(TScrollType Value)
{
    if (Value == ScrollType) return;
    ScrollType = Value;
    // Flat bars are not built: the window's bars stay as they are for
    // ssFlat and ssEncarta.
    if (!View()) return;
    if (Value == ssMetro) {
        CreateScrollControls();
        SetScrollBars(TScrollStyle::ssNone);
    } else if (VScrollControl() || HScrollControl()) {
        FreeScrollControls();
        SetScrollBars(TScrollStyle::ssBoth);
    }
}

void TExStringGrid::RepaintScrollControls()
{
    if (TScrollControl* s = VScrollControl()) s->Invalidate();
    if (TScrollControl* s = HScrollControl()) s->Invalidate();
}
