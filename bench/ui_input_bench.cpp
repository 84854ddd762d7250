// Cost of routing one pointer report through the user interface, and of the per-frame zone check, in
// scenes the size of the main menu and of a busy level (many 3D objects beside the interface).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/Zone2D.h"
#include "platform/ui/Zone2DSystem.h"

namespace dig {
namespace {

// A canvas of `panels` panels of ten buttons each, plus `worldObjects` objects with no interface.
std::unique_ptr<Runtime> makeScene(int panels, int worldObjects) {
    RuntimeConfig config;
    auto rt = std::make_unique<Runtime>(config);
    Scene& s = rt->activeScene();
    for (int i = 0; i < worldObjects; ++i) s.createObject("Chunk" + std::to_string(i));
    GameObject& canvas = s.createObject("Canvas");
    canvas.addComponent<Canvas>();
    for (int p = 0; p < panels; ++p) {
        GameObject& panel = s.createObject("Panel" + std::to_string(p), &canvas);
        auto& pr = panel.addComponent<RectTransform>();
        pr.sizeDelta = {1200, 600};
        for (int b = 0; b < 10; ++b) {
            GameObject& button = s.createObject("Button" + std::to_string(b), &panel);
            auto& r = button.addComponent<RectTransform>();
            r.anchoredPosition = {-540.0f + 120.0f * static_cast<float>(b), 0};
            r.sizeDelta = {110, 110};
            button.addComponent<Image>();
            button.addComponent<Button>();
            GameObject& label = s.createObject("Label", &button);
            label.addComponent<RectTransform>();
        }
    }
    return rt;
}

void PointerTap(benchmark::State& state) {
    auto rt = makeScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto& pointers = rt->service<PointerInput>();
    (void)rt->service<UiInput>();
    for (auto _ : state) {
        pointers.down(1, {640, 360});
        pointers.up(1, {640, 360});
    }
    state.SetItemsProcessed(state.iterations() * 2); // reports: a down and an up
}
BENCHMARK(PointerTap)->Args({3, 0})->Args({3, 2000})->Args({10, 2000});

void ZoneCheck(benchmark::State& state) {
    auto rt = makeScene(1, 0);
    Scene& s = rt->activeScene();
    const int zones = static_cast<int>(state.range(0));
    for (int i = 0; i < zones; ++i) {
        GameObject& o = s.createObject("Zone" + std::to_string(i));
        auto& r = o.addComponent<RectTransform>();
        r.anchoredPosition = {static_cast<float>(i * 40), 0};
        o.addComponent<Zone2D>().isTrigger = i % 4 == 0;
    }
    auto& system = rt->service<Zone2DSystem>();
    for (auto _ : state) system.afterLateFrame();
    state.SetItemsProcessed(state.iterations() * zones);
}
BENCHMARK(ZoneCheck)->Arg(13)->Arg(50)->Arg(200);

} // namespace
} // namespace dig

BENCHMARK_MAIN();
