// Speed of the info window: laying out and rendering the longest text of the text table, and one
// paint of a window 360 x 800 (at twice the scale, 720 x 1600), each as a ratio to one copy of a
// picture of the window's size, the two taking turns in the same run.
#include "dayinfo/infocontent.h"
#include "dayinfo/infolayout.h"
#include "dayinfo/infopaint.h"
#include "mainwindow/form/createform.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainform.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"
#include "texts/texttables.h"

#include "bench/references.h"
#include "bench/turns.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace zorevik;

// The main window at a scale (1 or 2), for its fonts, its frame pieces and its text table.
void ScaleTo(int scale)
{
    MainForm->resize(432 * scale, 336 * scale);
    MainForm->FormResize();
}

// The longest text of the table that the info window shows as a body.
const std::string &LongestText()
{
    static const std::string *longest = [] {
        const std::string *best = &TextTables.YearTexts[1];
        auto consider = [&](const std::string &text) {
            if (text.size() > best->size())
                best = &text;
        };
        for (const std::string &t : TextTables.YearTexts)
            consider(t);
        for (const std::string &t : TextTables.HallTexts)
            consider(t);
        for (const std::string &t : TextTables.GodTexts)
            consider(t);
        for (const std::string &t : TextTables.HourTitles)
            consider(t);
        for (const auto &days : TextTables.DayTable)
            for (const TDayStructure &day : days)
                consider(day.Text);
        return best;
    }();
    return *longest;
}

void BM_BuildInfoPictures(benchmark::State &state)
{
    const int scale = static_cast<int>(state.range(0));
    ScaleTo(scale);
    const int width = ScrollScaled[0].Width();
    bench::CopyReference copy(width, 800 * scale);
    state.counters["copies"] = bench::MedianRatioInTurns(
        state, 1,
        [&] {
            InfoContent.InfoTitle = "Заглавие";
            InfoContent.InfoSubtitle = "Подзаголовок";
            InfoContent.InfoBody = LongestText();
            BuildInfoPictures(width);
            benchmark::DoNotOptimize(InfoBodyBmp.Row(0));
        },
        copy);
    state.counters["lines"] = static_cast<double>(InfoLines.size());
}
BENCHMARK(BM_BuildInfoPictures)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// A paint in the middle of a scroll, hovered, so that every piece is drawn: the frame, the
// title and subtitle, the body, both previews and the arrows.
void BM_PaintInfoWindow(benchmark::State &state)
{
    const int scale = static_cast<int>(state.range(0));
    ScaleTo(scale);
    const int width = ScrollScaled[0].Width(), height = 800 * scale;
    InfoContent.InfoTitle = "Заглавие";
    InfoContent.InfoSubtitle = "Подзаголовок";
    InfoContent.InfoTopic = 2;
    InfoContent.InfoBody = LongestText() + "^" + LongestText() + "^" + LongestText();
    BuildInfoPictures(width);
    InfoViewState.InfoMaxScroll = std::max(0, InfoBodyBmp.Height() - height + ScrollHeight - ScrollScaled[1].Height());
    InfoViewState.InfoScrollY = InfoViewState.InfoMaxScroll / 2;
    InfoViewState.InfoHoverTicks = 3;

    bench::CopyReference copy(width, height);
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    state.counters["copies"] = bench::MedianRatioInTurns(
        state, 4,
        [&] {
            QPainter painter(&canvas);
            PaintInfoWindow(painter, width, height, width, height);
            painter.end();
            benchmark::DoNotOptimize(canvas.constBits());
        },
        copy);
    state.counters["body_rows"] = static_cast<double>(InfoBodyBmp.Height());
    InfoViewState = TInfoViewState();
}
BENCHMARK(BM_PaintInfoWindow)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The main window reads and writes its settings file in the working directory.
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    CreateForm(MainForm);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReleaseInfoPictures();
    delete MainForm;
    MainForm = nullptr;
    return 0;
}
