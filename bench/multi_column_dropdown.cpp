// A multi-column list picker of 10 000 items in 3 columns: opening its
// pop-up (the list grid configured from the picker, sized, placed, shown)
// and one typed character of the completion in the edit (the lookup texts
// searched, the text completed, the key released), the character matching
// only the last item, so the whole lookup list is searched.
//
// Run: build/rel/bench/bench_multi_column_dropdown --benchmark_repetitions=11
//      (the medians are reported as ..._median).

#include "WindowBenchmark.h"

#include "widgets/dropdown/ExMultiColumnDropDown.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"

#include <string>

namespace {

constexpr int Items = 10000;

struct Picker {
    Picker()
    {
        form.SetClientSize(500, 300);
        picker = new TExMultiColumnDropDown(&form);
        picker->SetBounds(20, 20, 200, 21);
        for (const char* h : {"Name", "Unit", "Note"}) {
            TDropDownColumn* c = picker->Columns().Add();
            c->SetHeader(h);
            c->SetWidth(100);
        }
        picker->BeginUpdate();
        for (int i = 0; i < Items; ++i) {
            TDropDownItem* item = picker->Items().Add();
            item->Text().Add(i == Items - 1 ? "Zulu" : "Meter " + std::to_string(i));
            item->Text().Add("kWh");
            item->Text().Add("Note " + std::to_string(i * 7));
        }
        picker->EndUpdate();
        picker->SetItemIndex(Items / 2);
        form.ShowForm();
        ActivateWindowOf(form);
        picker->SetFocus();
    }
    TForm form;
    TExMultiColumnDropDown* picker;
};

void BM_MultiColumnDropDown_Open(benchmark::State& state)
{
    Picker p;
    for (auto _ : state) {
        p.picker->ShowDropDown();
        state.PauseTiming();
        if (!p.picker->DroppedDown()) state.SkipWithError("the pop-up did not open");
        p.picker->HideDropDown(false);
        Application_ProcessMessages();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MultiColumnDropDown_Open)->Unit(benchmark::kMillisecond);

void BM_MultiColumnDropDown_TypedCharacter(benchmark::State& state)
{
    Picker p;
    for (auto _ : state) {
        state.PauseTiming();
        p.picker->SetText("");
        state.ResumeTiming();
        SendKeyDown(*p.picker, 'Z', {}, "z");
        SendKeyUp(*p.picker, 'Z');
        benchmark::DoNotOptimize(p.picker->ItemIndex());
    }
    if (p.picker->ItemIndex() != Items - 1) state.SkipWithError("the completion did not find the last item");
}
BENCHMARK(BM_MultiColumnDropDown_TypedCharacter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
