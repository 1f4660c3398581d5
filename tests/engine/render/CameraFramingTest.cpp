// The framing that keeps a set of points inside a window of the screen on every screen shape.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFraming.h"
#include "support/TestSupport.h"

namespace {

using engine::render::Camera;
using engine::render::CameraFraming;

class CameraFramingTest : public testing_support::HeadlessTest {
protected:
    Camera& camera() {
        auto& rig = Eng().CreateObject("Rig");
        rig.GetTransform().SetPosition({0.0f, 30.0f, -50.0f});
        rig.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
        auto* cam = rig.AddComponent<Camera>();
        cam->fieldOfView = 50.0f;
        return *cam;
    }
};

TEST_F(CameraFramingTest, PointsStayInsideTheWindowOnEveryShapeAndNothingChangesWhereTheyFit) {
    Camera& cam = camera();
    auto* framing = cam.Object().AddComponent<CameraFraming>();
    framing->baseFieldOfView = 50.0f;
    framing->margin = 0.0f;
    // A pitch-like rectangle on the ground.
    framing->points = {{-14, 0, -26}, {14, 0, -26}, {-14, 0, 26}, {14, 0, 26}};
    struct Case {
        const char* name;
        glm::vec2 screen;
        glm::vec4 window;  // left, top, right, bottom fractions
        bool widens;       // the view must open past its base
    };
    const Case cases[] = {
        {"square: fits as tuned", {1000, 1000}, {0, 0, 1, 1}, false},
        {"22:9 portrait: the sides would be cut", {540, 1320}, {0, 0, 1, 1}, true},
        {"landscape: fits as tuned", {1280, 720}, {0, 0, 1, 1}, false},
        {"UI over the top half", {1000, 1000}, {0, 0.5f, 1, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        framing->window = c.window;
        ASSERT_TRUE(framing->Apply(c.screen));
        if (c.widens) {
            EXPECT_GT(cam.fieldOfView, 50.0f + 0.5f);
        } else {
            EXPECT_FLOAT_EQ(cam.fieldOfView, 50.0f);
            EXPECT_EQ(cam.lensShift, glm::vec2(0.0f));
        }
        for (const glm::vec3& p : framing->points) {
            const glm::vec3 at = cam.WorldToScreenPoint(p, c.screen);
            EXPECT_GE(at.x, c.window.x * c.screen.x - 0.5f);
            EXPECT_LE(at.x, c.window.z * c.screen.x + 0.5f);
            EXPECT_GE(at.y, c.window.y * c.screen.y - 0.5f);
            EXPECT_LE(at.y, c.window.w * c.screen.y + 0.5f);
        }
        // A ray through where a point shows comes back to it: picking agrees with the picture.
        const glm::vec3 p = framing->points.front();
        const auto ray = cam.ScreenPointToRay(glm::vec2(cam.WorldToScreenPoint(p, c.screen)), c.screen);
        const float t = -ray.origin.y / ray.direction.y;
        const glm::vec3 hit = ray.origin + ray.direction * t;
        EXPECT_NEAR(hit.x, p.x, 0.05f);
        EXPECT_NEAR(hit.z, p.z, 0.05f);
    }
}

}  // namespace
