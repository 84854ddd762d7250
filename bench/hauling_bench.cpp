// Cost of the hauling components per physics step (ten cars on waypoint loops with spinning wheels, the
// dump truck and the pallet jack, physics left out), and of one pointer move while a picture piece is
// dragged over a 30-piece panel.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "dressing/Draggable.h"
#include "dressing/DropZone.h"
#include "hauling/FollowWayPoints.h"
#include "hauling/Loader.h"
#include "hauling/PalletJack.h"
#include "hauling/WayPoints.h"
#include "hauling/WheelMover.h"
#include "platform/core/Runtime.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"

namespace dig {
namespace {

constexpr float kStep = 0.02f; // one frame per physics step

// Builds the scene in dependency order: the loop's points first, then the cars that refer to it,
// then one truck and one pallet jack whatever the car count. The caller owns the runtime and with
// it the whole scene.
std::unique_ptr<Runtime> makeTraffic(int cars) {
    auto rt = std::make_unique<Runtime>(RuntimeConfig{});
    Scene& s = rt->activeScene();
    GameObject& root = s.createObject("Loop");
    auto& path = root.addComponent<WayPoints>();
    for (int i = 0; i < 8; ++i) {
        GameObject& p = s.createObject("P" + std::to_string(i), &root);
        // 0.785 is about an eighth of a turn in radians, so the eight points go once round an
        // ellipse of half-axes 20 and 12. Point 2 has a = 1.57 and lies near (0, 0, 12).
        const float a = static_cast<float>(i) * 0.785f;
        p.transform().setPosition({20.0f * std::cos(a), 0.0f, 12.0f * std::sin(a)});
    }
    // Has to follow the loop above, which creates the points to collect.
    path.paht_objs = path.collectPoints();
    for (int c = 0; c < cars; ++c) {
        GameObject& car = s.createObject("Car" + std::to_string(c));
        auto& f = car.addComponent<FollowWayPoints>();
        f.pathToFollow = &path;
        f.speed = 6.0f;
        // The remainder keeps the index within the eight points: with ten cars, cars 8 and 9 get
        // points 0 and 1 again.
        f.currentWayPointID = c % 8;
        for (int w = 0; w < 4; ++w)
            s.createObject("Wheel", &car).addComponent<WheelMover>().X = true;
    }
    GameObject& truck = s.createObject("DumpTruck");
    auto& loader = truck.addComponent<Loader>();
    loader.trailer = &s.createObject("Body", &truck);
    loader.trailerDoor = &s.createObject("Door", &truck);
    GameObject& jack = s.createObject("PalletJack");
    auto& pj = jack.addComponent<PalletJack>();
    pj.lifter = &s.createObject("Forks", &jack);
    pj.moveUp = true; // the forks stay at their top and test the limit every step
    // Run here so that the first frames' start-up work stays out of the timed loop.
    rt->advanceFrames(2, kStep);
    return rt;
}

void TrafficStep(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    auto rt = makeTraffic(cars);
    for (auto _ : state)
        rt->frame(kStep);
    state.SetItemsProcessed(state.iterations());
    state.counters["cars"] = cars;
}
// The run with 0 cars still steps the truck and the jack. Take it from the run with 10 and divide
// by ten for the cost of one car with its four wheels.
BENCHMARK(TrafficStep)->Arg(0)->Arg(10);

std::unique_ptr<Runtime> makePanel(int pieces) {
    auto rt = std::make_unique<Runtime>(RuntimeConfig{});
    Scene& s = rt->activeScene();
    GameObject& canvas = s.createObject("Canvas");
    canvas.addComponent<Canvas>();
    auto& cr = canvas.addComponent<RectTransform>();
    cr.anchorMin = {0, 0};
    cr.anchorMax = {1, 1};
    cr.sizeDelta = {0, 0};
    for (int i = 0; i < pieces; ++i) {
        // Six pieces to a row, 70 apart, with rows 100 apart. Piece 7 is in column 1 of row 1, at
        // (-490, 150). Columns end at -210 and the zones, shifted by 600, begin at 40, so the two
        // grids do not overlap.
        const float x = -560.0f + 70.0f * static_cast<float>(i % 6);
        const float y = 250.0f - 100.0f * static_cast<float>(i / 6);
        GameObject& piece = s.createObject("Piece" + std::to_string(i), &canvas);
        auto& r = piece.addComponent<RectTransform>();
        r.anchoredPosition = {x, y};
        r.sizeDelta = {60, 60};
        piece.addComponent<Image>();
        piece.addComponent<Draggable>().Sprite = {Ref<GameObject>(&piece)};
        GameObject& zone = s.createObject("Zone" + std::to_string(i), &canvas);
        auto& zr = zone.addComponent<RectTransform>();
        zr.anchoredPosition = {x + 600.0f, y};
        zr.sizeDelta = {60, 60};
        zone.addComponent<Image>();
        zone.addComponent<DropZone>().dragObj = &piece;
    }
    rt->advanceFrames(1, kStep);
    return rt;
}

// No frame runs inside the timed loop, so the figure is only what the move call itself does.
void DragMove(benchmark::State& state) {
    auto rt = makePanel(static_cast<int>(state.range(0)));
    auto& pointers = rt->service<PointerInput>();
    (void)rt->service<UiInput>();
    // Turns the piece's position, measured from the centre of a 1280 by 720 screen with y up, into
    // pointer coordinates from the top left with y down: (80, 110).
    const glm::vec2 start{640.0f - 560.0f, 360.0f - 250.0f}; // the first piece
    pointers.down(1, start);
    pointers.move(1, start + glm::vec2(20.0f, 0.0f));
    float x = 0.0f;
    for (auto _ : state) {
        // Sweeps in steps of 3 up to 603, then jumps back to 0, so each move changes the position.
        // At x = 600 the pointer is over the first piece's own zone.
        x = x > 600.0f ? 0.0f : x + 3.0f;
        pointers.move(1, start + glm::vec2(x, 10.0f));
    }
    // Released back at the start, away from the zones, to end the press made before the loop.
    pointers.up(1, start);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DragMove)->Arg(30);

} // namespace
} // namespace dig

BENCHMARK_MAIN();
