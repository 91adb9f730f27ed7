#include "platform/headless.h"
#include "platform/render.h"
#include "platform/render_data.h"
#include "platform/scene.h"
#include "platform/sdl/frame_builder.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

namespace {

platform::GameObject&
uiObject(platform::Scene& s, const char* name, platform::Vec3 at, platform::Vec2 size) {
    auto& o = s.createObject(name);
    o.setPosition(at);
    o.addComponent<platform::UiRect>().size = size;
    return o;
}

}  // namespace

// An open drop-down's list lies over the widgets drawn after it, so its rows must be the
// last things drawn; a locked button must look different from a live one.
TEST(FrameBuilder, DrawsAnOpenListOnTopAndLockedButtonsFaded) {
    platform::TestHarness h;
    h.registerScene("UI", [](platform::Scene& s) {
        auto& list =
            uiObject(s, "list", {640, 400, 0}, {300, 50}).addComponent<platform::Dropdown>();
        list.options = {"Classic board", "Tiny board"};
        list.setExpanded(true);
        uiObject(s, "cover", {640, 340, 0}, {400, 200}).addComponent<platform::Image>();
        auto& live = uiObject(s, "live", {200, 100, 0}, {160, 50}).addComponent<platform::Button>();
        live.label = "Play";
        auto& locked =
            uiObject(s, "locked", {400, 100, 0}, {160, 50}).addComponent<platform::Button>();
        locked.label        = "Play";
        locked.interactable = false;
    });
    h.load("UI");
    h.step();
    korvane::sdl::FrameDraw draw;
    korvane::sdl::buildFrameDraw(platform::buildRenderFrame(h.scene()), {{-100, -100}}, draw);
    ASSERT_GE(draw.ui.size(), 4u);
    EXPECT_EQ(draw.ui.back().text, "Tiny board");
    EXPECT_EQ(draw.ui[draw.ui.size() - 3].text, "Classic board");

    auto buttonFace = [&](float x) -> const korvane::sdl::UiItem* {
        const korvane::sdl::UiItem* face = nullptr;
        for (const auto& item : draw.ui) {
            if (item.kind == korvane::sdl::UiItem::Kind::Image && item.x == x - 80
                && item.y == 75) {
                face = &item;  // the last box at the rect: the face above its lower edge
            }
        }
        return face;
    };
    const auto* live   = buttonFace(200);
    const auto* locked = buttonFace(400);
    ASSERT_TRUE(live && locked);
    EXPECT_LT(locked->color.a, live->color.a);
}

// A masked field (a password) reaches the renderer as one dot a character, focused or not,
// and its text never does.
TEST(FrameBuilder, DrawsAMaskedFieldAsDotsAndNeverItsText) {
    for (const bool focused : {false, true}) {
        platform::TestHarness h;
        h.registerScene("UI", [focused](platform::Scene& s) {
            auto& field =
                uiObject(s, "field", {640, 400, 0}, {300, 40}).addComponent<platform::InputField>();
            field.masked = true;
            field.setText("s\u00E9cr3t", false);
            if (focused) {
                field.focus();
            }
        });
        h.load("UI");
        h.step();
        korvane::sdl::FrameDraw draw;
        korvane::sdl::buildFrameDraw(platform::buildRenderFrame(h.scene()),
                                     {{-100, -100}, false, 0}, draw);
        std::string texts;
        for (const auto& item : draw.ui) {
            texts += item.text + "\n";
        }
        EXPECT_NE(texts.find("\u2022\u2022\u2022\u2022\u2022\u2022"), std::string::npos) << texts;
        EXPECT_EQ(texts.find("\u2022\u2022\u2022\u2022\u2022\u2022\u2022"), std::string::npos)
            << texts;
        for (const char* part : {"s", "cr", "3", "t"}) {
            EXPECT_EQ(texts.find(part), std::string::npos) << part << " in " << texts;
        }
    }
}

// A light that follows the camera keeps its angle to the viewer: seen from the other end
// of the board the light comes from the viewer's side again, so what faces the viewer
// stays lit. The board's markings switch to the set that reads from that end, and the
// renderer's material and order come from the mesh renderers, not from mesh names.
TEST(FrameBuilder, TurnsAFollowingLightAndTheFarSideTextureWithTheCamera) {
    for (float yaw : {0.0f, 180.0f}) {
        platform::TestHarness h;
        h.registerScene("3D", [yaw](platform::Scene& s) {
            auto& cam = s.createObject("cam");
            cam.setTag("MainCamera");
            cam.addComponent<platform::Camera>();
            const platform::Quat turn = platform::Quat::fromEuler(-45, yaw, 0);
            cam.setPosition(turn.rotate({0, 0, 10}));
            cam.setRotation(turn);
            auto& sun = s.createObject("sun");
            sun.setRotation(platform::Quat::fromEuler(-55, -30, 0));
            sun.addComponent<platform::Light>().followsCamera = true;
            auto& board                                       = s.createObject("board");
            auto& mesh              = board.addComponent<platform::MeshRenderer>();
            mesh.mesh               = "anything";
            mesh.material           = platform::MeshMaterial::Flat;
            mesh.drawOrder          = 2;
            mesh.textureFromFarSide = "labels.far";
        });
        h.load("3D");
        h.step();
        korvane::sdl::FrameDraw draw;
        korvane::sdl::buildFrameDraw(platform::buildRenderFrame(h.scene()), {}, draw);
        ASSERT_EQ(draw.meshes.size(), 1u);
        EXPECT_EQ(draw.meshes[0].material, korvane::sdl::Material::Flat);
        EXPECT_EQ(draw.meshes[0].order, 2);
        EXPECT_EQ(draw.meshes[0].texture, yaw == 0 ? "" : "labels.far") << "yaw " << yaw;
        // Towards the light, in the camera's frame: the same from either end.
        const platform::Vec3 toCamera = (draw.eye - platform::Vec3{0, 0, 0}).normalized();
        EXPECT_GT(draw.lightDir.normalized().dot(toCamera), 0.3f) << "yaw " << yaw;
        EXPECT_GT(draw.lightDir.y, 0.5f);
    }
}

// What the backend loads ahead: every picture a sprite or UI image names or may switch to,
// on hidden objects too, each once; the plain white (always loaded) is left out.
TEST(FrameBuilder, NamesThePicturesTheSceneMayShowLater) {
    platform::TestHarness h;
    h.registerScene("Board", [](platform::Scene& s) {
        auto& mark       = s.createObject("mark").addComponent<platform::SpriteRenderer>();
        mark.image       = "ui.white";
        mark.laterImages = {"ui.circle", "ui.ring"};
        auto& flat       = s.createObject("flat");
        flat.addComponent<platform::SpriteRenderer>().image = "piece.white.pawn";
        flat.setActive(false);
        auto& panel                                 = uiObject(s, "panel", {0, 0, 0}, {10, 10});
        panel.addComponent<platform::Image>().image = "ui.circle";
        panel.setActive(false);
        uiObject(s, "plain", {0, 0, 0}, {10, 10}).addComponent<platform::Image>();
    });
    h.load("Board");
    EXPECT_EQ(platform::picturesNamedIn(h.scene()),
              (std::vector<std::string>{"ui.circle", "ui.ring", "piece.white.pawn"}));
}
