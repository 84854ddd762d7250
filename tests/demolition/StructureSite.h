#pragma once
// Small breakable structures built in code: a grid of 1 m box chunks in the x–y plane, each touching its
// four neighbours with 1 m² faces, the bottom row standing on the ground as support chunks.
#include <limits>
#include <string>
#include <vector>

#include "demolition/FracturedChunk.h"
#include "demolition/FracturedObject.h"
#include "earthworks/EarthworksSite.h"
#include "flow/GameManager.h"
#include "flow/MissionAI.h"
#include "flow/Preferences.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "support/TestRuntime.h"

namespace dig::test {

// The earthworks site (level stored first, run controller, tracker) with the tracker wired to the run
// controller, so a demolition level can complete.
struct StructureSite : EarthworksSite {
    explicit StructureSite(int level = 3) : EarthworksSite(level) { tracker->gm = gm; }

    struct Grid {
        FracturedObject* structure = nullptr;
        int columns = 0, rows = 0;
        std::vector<FracturedChunk*> chunks; // row by row from the bottom
        FracturedChunk& at(int column, int row) const {
            return *chunks[static_cast<size_t>(row * columns + column)];
        }
    };

    /// A structure of columns × rows chunks with its lower left chunk centred at `origin`.
    Grid grid(const std::string& name, int columns, int rows,
              glm::vec3 origin = glm::vec3(0.0f, 0.5f, 0.0f)) {
        Grid g;
        g.columns = columns;
        g.rows = rows;
        GameObject& root = t.make(name);
        g.structure = &root.addComponent<FracturedObject>();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                GameObject& o = t.make("Chunk" + std::to_string(r) + "_" + std::to_string(c), &root);
                o.addComponent<BoxCollider>().setSize(glm::vec3(0.98f));
                auto& rb = o.addComponent<RigidBody>();
                rb.setKinematic(true);
                rb.setMass(10.0f);
                o.addComponent<MeshRenderer>();
                auto& chunk = o.addComponent<FracturedChunk>();
                chunk.FracturedObjectSource = g.structure;
                chunk.IsSupportChunk = r == 0;
                o.transform().setLocalPosition(origin +
                                               glm::vec3(static_cast<float>(c), static_cast<float>(r), 0.0f));
                g.chunks.push_back(&chunk);
                g.structure->ListFracturedChunks.emplace_back(&chunk);
            }
        auto link = [&](int c0, int r0, int c1, int r1) {
            if (c1 >= columns || r1 >= rows) return;
            g.at(c0, r0).ListAdjacentChunks.push_back({&g.at(c1, r1), 1.0f});
            g.at(c1, r1).ListAdjacentChunks.push_back({&g.at(c0, r0), 1.0f});
        };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                link(c, r, c + 1, r);
                link(c, r, c, r + 1);
            }
        return g;
    }

    /// A hit on `chunk` at `speed` m/s by `other` (its body, if any, decides the mass).
    static Collision hit(float speed, GameObject* other = nullptr, RigidBody* otherBody = nullptr,
                         glm::vec3 at = glm::vec3(0.0f)) {
        Collision c;
        c.otherObject = other;
        c.otherBody = otherBody;
        c.pointCount = 1;
        c.points[0].point = at;
        c.relativeVelocity = glm::vec3(speed, 0.0f, 0.0f);
        return c;
    }

    static int loose(const Grid& g) {
        int n = 0;
        for (const FracturedChunk* c : g.chunks)
            n += c->IsDetachedChunk ? 1 : 0;
        return n;
    }
    int count() { return FracturedChunk::count(t.runtime()); }
    void frames(int n) { t.frames(n); }
};

} // namespace dig::test
