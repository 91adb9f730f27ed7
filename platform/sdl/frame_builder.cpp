/*
 * Refills a caller-owned FrameDraw from one RenderFrame, keeping no state of its own between
 * calls. Camera and light are settled first, then meshes, sprites and ground blobs become matrices
 * and colours, and the widgets come last. The paint helpers break a widget into boxes and labels
 * and append them back to front, so the order of the pushes is the order of covering. They work in
 * a space where y grows upwards, and the pointer position has to be in that same space for the
 * hover tests to hold. Rows of an open dropdown travel through a separate list that joins the UI
 * at the end.
 */
#include "platform/sdl/frame_builder.h"

#include "platform/game_object.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

namespace korvane::sdl {

namespace {

using platform::Rect;

const Rgba accent{0.87f, 0.67f, 0.3f, 1};
const Rgba fieldDark{0.2f, 0.21f, 0.25f, 0.96f};
const Rgba trackOff{0.42f, 0.43f, 0.47f, 1};

Rgba toRgba(const platform::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Below 1 the factor darkens by plain scaling; from 1 up it moves each channel that share of the
// way to white, so a channel within 0 to 1 does not overshoot for factors up to 2. With a channel
// of 0.5, a factor of 0.82 gives 0.41 and 1.12 gives 0.5 + 0.5 * 0.12 = 0.56. Alpha is left alone;
// faded() handles that.
Rgba shade(Rgba c, float f) {
    auto ch = [&](float v) { return f >= 1 ? v + (1 - v) * (f - 1) : v * f; };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

Rgba faded(Rgba c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

// The radius is capped at half the shorter side, so a caller may ask for more than fits: a box 100
// by 8 with radius 10 gets 4, which makes its ends round. An empty image name means a plain
// coloured box.
UiItem box(const Rect& r, Rgba c, float radius, std::string image = {}) {
    UiItem u;
    u.kind  = UiItem::Kind::Image;
    u.image = std::move(image);
    u.x = r.x, u.y = r.y, u.w = r.w, u.h = r.h;
    u.color        = c;
    u.cornerRadius = std::min(radius, std::min(r.w, r.h) / 2);
    return u;
}

UiItem
label(const Rect& r, const std::string& text, float size, Rgba c, int align, int valign = 1) {
    UiItem u;
    u.kind = UiItem::Kind::Text;
    u.text = text;
    u.x = r.x, u.y = r.y, u.w = r.w, u.h = r.h;
    u.color    = c;
    u.fontSize = size;
    u.align    = align;
    u.valign   = valign;
    return u;
}

bool inside(const Rect& r, platform::Vec2 p) {
    return r.contains(p);
}

void paintText(const platform::Text& t, const Rect& r, std::vector<UiItem>& out) {
    if (t.text.empty()) {
        return;
    }
    auto a   = static_cast<int>(t.alignment);
    // The alignment's number packs a column (remainder by 3) and a row (quotient by 3), and the
    // row is flipped because y runs upwards here. 0 gives align 0 and valign 2, and 5 gives align
    // 2 and valign 1. Changing the order of the enum's values would break this.
    UiItem u = label(r, t.text, static_cast<float>(t.fontSize), toRgba(t.color), a % 3, 2 - a / 3);
    u.wrap   = true;
    out.push_back(std::move(u));
}

void paintButton(const platform::Button& b,
                 const Rect& r,
                 const PointerState& p,
                 std::vector<UiItem>& out) {
    Rgba c    = toRgba(b.color);
    // A disabled button never counts as hovered, so the pressed and hover shades below apply to
    // interactable ones only.
    bool over = b.interactable && inside(r, p.position);
    if (!b.interactable) {
        c = faded(shade(c, 0.8f), 0.6f);
    } else if (over && p.held) {
        c = shade(c, 0.82f);
    } else if (over) {
        c = shade(c, 1.12f);
    }
    // Low buttons get a radius in proportion to their height, and tall ones stop at 14: a height
    // of 40 gives 12, while 60 would give 18 and is held to 14.
    float radius = std::min(14.0f, r.h * 0.3f);
    // A button that is almost invisible, such as a bare click area, gets no edge, which would
    // otherwise show as a dark smudge. The edge fades with the button's own alpha and must be
    // pushed before the face that covers it.
    if (c.a > 0.05f) {
        // A soft lower edge gives the button a little depth.
        out.push_back(box({r.x, r.y - 3, r.w, r.h}, Rgba{0, 0, 0, 0.22f * c.a}, radius));
    }
    out.push_back(box(r, c, radius));
    if (!b.label.empty()) {
        Rgba lc = toRgba(b.labelColor);
        out.push_back(label(r, b.label, static_cast<float>(b.fontSize),
                            b.interactable ? lc : faded(lc, 0.6f), 1));
    }
}

void paintToggle(const platform::Toggle& t,
                 const Rect& r,
                 const PointerState& p,
                 std::vector<UiItem>& out) {
    const float h = platform::Toggle::switchHeight(r.h), w = platform::Toggle::switchWidth(r.h);
    Rect track{r.x, r.y + (r.h - h) / 2, w, h};
    // Without a label the switch sits in the middle of the rectangle; with one it stays at the
    // left to leave room for the text.
    if (t.label.empty()) {
        track.x = r.x + (r.w - w) / 2;
    }
    Rgba c = t.isOn() ? accent : trackOff;
    if (t.interactable && inside(r, p.position)) {
        c = shade(c, 1.1f);
    }
    if (!t.interactable) {
        c = faded(c, 0.5f);
    }
    out.push_back(box(track, c, h / 2));
    // The knob keeps 3 units of track visible around it. With a track 30 high and 56 wide the knob
    // is 24, starting 3 from the left when off and 56 - 3 - 24 = 29 when on. Knob and label reuse
    // the track's alpha, so the fading of a disabled toggle reaches them too.
    float knob = h - 6;
    float kx   = t.isOn() ? track.x + w - 3 - knob : track.x + 3;
    out.push_back(box({kx, track.y + 3, knob, knob}, Rgba{0.98f, 0.98f, 0.98f, c.a}, knob / 2));
    if (!t.label.empty()) {
        Rect text{track.x + w + platform::Toggle::LABEL_GAP, r.y,
                  platform::Toggle::labelRoom(r.w, r.h), r.h};
        out.push_back(label(text, t.label, static_cast<float>(t.fontSize), Rgba{1, 1, 1, c.a}, 0));
    }
}

void paintSlider(const platform::Slider& s, const Rect& r, std::vector<UiItem>& out) {
    const float span = s.maxValue - s.minValue;
    // An empty or reversed range puts the knob at the start instead of dividing by zero, and the
    // clamp keeps it on the track if the value lies outside the range.
    const float f    = span > 0 ? std::clamp((s.value() - s.minValue) / span, 0.0f, 1.0f) : 0;
    const float knob = std::min(26.0f, r.h);
    // The track is inset by half a knob at both ends so that the knob stays within the rectangle.
    // For a width of 200 and a knob of 26 the track runs from 13 to 187, and at full value the
    // knob covers 174 to 200.
    const float left = r.x + knob / 2, width = std::max(0.0f, r.w - knob);
    const float cy = r.y + r.h / 2;
    float alpha    = s.interactable ? 1 : 0.5f;
    out.push_back(box({left, cy - 4, width, 8}, faded(trackOff, alpha), 4));
    out.push_back(box({left, cy - 4, width * f, 8}, faded(accent, alpha), 4));
    out.push_back(box({left + width * f - knob / 2, cy - knob / 2, knob, knob},
                      Rgba{0.98f, 0.98f, 0.98f, alpha}, knob / 2));
}

void paintDropdown(const platform::Dropdown& d,
                   const Rect& r,
                   const PointerState& p,
                   std::vector<UiItem>& out,
                   std::vector<UiItem>& overlay) {
    Rgba c = fieldDark;
    if (d.interactable && inside(r, p.position)) {
        c = shade(c, 1.25f);
    }
    out.push_back(box(r, c, 10));
    const int v = d.value();
    // A value that points at no option, negative or past the end, leaves the field blank rather
    // than reading outside the list.
    if (v >= 0 && static_cast<std::size_t>(v) < d.options.size()) {
        out.push_back(label({r.x + 14, r.y, r.w - 48, r.h}, d.options[static_cast<std::size_t>(v)],
                            static_cast<float>(d.fontSize), Rgba{1, 1, 1, 1}, 0));
    }
    out.push_back(label({r.x + r.w - 38, r.y, 30, r.h}, d.expanded() ? "\u25B4" : "\u25BE",
                        static_cast<float>(d.fontSize), accent, 1));
    if (!d.expanded()) {
        return;
    }
    for (std::size_t i = 0; i < d.options.size(); ++i) {
        Rect row = d.optionRect(static_cast<int>(i));
        Rgba rc  = inside(row, p.position) ? shade(fieldDark, 1.4f) : shade(fieldDark, 0.85f);
        // The field colour is slightly transparent; the rows are made opaque so that widgets
        // beneath the open list do not show through.
        rc.a     = 1;
        overlay.push_back(box(row, rc, 4));
        overlay.push_back(label({row.x + 14, row.y, row.w - 20, row.h}, d.options[i],
                                static_cast<float>(d.fontSize),
                                static_cast<int>(i) == v ? accent : Rgba{1, 1, 1, 1}, 0));
    }
}

void paintInputField(const platform::InputField& f,
                     const Rect& r,
                     const PointerState& p,
                     std::vector<UiItem>& out) {
    if (f.focused()) {
        // The focus ring is a box 2 units larger on each side, pushed first so that the field
        // covers all but its rim.
        out.push_back(box({r.x - 2, r.y - 2, r.w + 4, r.h + 4}, accent, 12));
    }
    out.push_back(box(r, Rgba{0.95f, 0.95f, 0.93f, f.interactable ? 1.0f : 0.6f}, 10));
    Rect text{r.x + 12, r.y, r.w - 24, r.h};
    std::string shown = f.text();
    if (f.masked) {
        // One dot a character; the text itself never reaches the renderer.
        const auto characters = std::count_if(shown.begin(), shown.end(), [](char c) {
            // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a character of
            // several bytes counts once: the two bytes C3 A9 give one dot.
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        shown.clear();
        for (std::ptrdiff_t i = 0; i < characters; ++i) {
            shown += "\u2022";
        }
    }
    Rgba color{0.1f, 0.1f, 0.12f, 1};
    if (shown.empty() && !f.focused()) {
        shown = f.placeholder;
        color = Rgba{0.5f, 0.5f, 0.52f, 1};
    }
    // The caret shows for the first 0.55 of each second. It is added after masking and after the
    // placeholder test, so it is neither turned into a dot nor taken for content.
    if (f.focused() && std::fmod(p.seconds, 1.0) < 0.55) {
        shown += "|";
    }
    if (!shown.empty()) {
        out.push_back(label(text, shown, static_cast<float>(f.fontSize), color, 0));
    }
}

void paintScrollbar(const platform::Scrollbar& s, const Rect& r, std::vector<UiItem>& out) {
    out.push_back(box(r, Rgba{0, 0, 0, 0.25f}, std::min(r.w, r.h) / 2));
    Rect h = s.handleRect();
    out.push_back(
        box(h, Rgba{0.85f, 0.85f, 0.88f, s.interactable ? 0.85f : 0.4f}, std::min(h.w, h.h) / 2));
}

// Turns a direction about the vertical axis by the camera's heading: a camera looking along
// -z leaves it as it is.
Vec3 turnedWithCamera(Vec3 dir, const Mat4& view) {
    // The view's third row is the camera's backward axis in world space.
    const float fx = -view.at(2, 0), fz = -view.at(2, 2);
    // This compares the squared length of the view's horizontal part, so the limit is a length of
    // 1e-4. Below it, rounding noise would decide the angle.
    if (fx * fx + fz * fz < 1e-8f) {
        return dir;  // looking straight down: no heading
    }
    // Only the ratio of the two parts matters, so a tilted camera needs no normalising. Looking
    // along -x gives fx = -1 and fz = 0, a heading of 90 degrees, and a direction of (0, y, -1)
    // turns into (-1, y, 0): what was ahead of the camera stays ahead.
    const float heading = std::atan2(-fx, -fz);  // 0 along -z, positive towards -x
    const float c = std::cos(heading), s = std::sin(heading);
    return {c * dir.x + s * dir.z, dir.y, -s * dir.x + c * dir.z};
}

// The screen's up direction, pushed along the view, runs towards the object's -z: the view
// is taken from the object's far (+z) side.
bool seenFromFarSide(const Mat4& view, const Mat4& model) {
    // Row 1 of the view is the camera's up axis and minus row 2 its forward axis. The sum is used
    // because either alone can lose its horizontal part: forward when looking straight down, up
    // when looking level.
    Vec3 upAndAhead{view.at(1, 0) - view.at(2, 0), view.at(1, 1) - view.at(2, 1),
                    view.at(1, 2) - view.at(2, 2)};
    Vec3 objectZ{model.at(0, 2), model.at(1, 2), model.at(2, 2)};
    return upAndAhead.dot(objectZ) > 0;
}

}  // namespace

void buildFrameDraw(const platform::RenderFrame& scene,
                    const PointerState& pointer,
                    FrameDraw& out) {
    out.meshes.clear();
    out.blobs.clear();
    out.sprites.clear();
    out.ui.clear();
    out.shadows   = false;
    // Without a camera, the view, projection, eye and clear colour keep whatever the caller's
    // object held before, so hasCamera has to be checked before they are used.
    out.hasCamera = scene.camera.has_value();
    if (scene.camera) {
        out.view       = scene.camera->view;
        out.projection = scene.camera->projection;
        out.eye   = {scene.camera->position.x, scene.camera->position.y, scene.camera->position.z};
        out.clear = toRgba(scene.camera->camera->background);
    }
    // The first directional light leads; its shadow mode switches shadow mapping on.
    out.lightDir   = {-0.4f, 1.0f, 0.55f};
    out.lightColor = {1.0f, 0.96f, 0.9f, 1};
    for (const platform::LightData& l : scene.lights) {
        if (l.light->type != platform::LightType::Directional) {
            continue;
        }
        // The light's direction is the way it shines, while lightDir points back towards the
        // light, hence the negation. The default above follows the same convention with its
        // positive y.
        out.lightDir = {-l.direction.x, -l.direction.y, -l.direction.z};
        if (l.light->followsCamera && scene.camera) {
            out.lightDir = turnedWithCamera(out.lightDir, scene.camera->view);
        }
        const platform::Color& c = l.light->color;
        float k                  = std::clamp(l.light->intensity, 0.0f, 2.0f);
        out.lightColor           = {c.r * k, c.g * k, c.b * k, 1};
        out.shadows              = l.light->shadows != platform::ShadowMode::None;
        break;
    }
    for (const platform::MeshDraw& m : scene.meshes) {
        const platform::MeshRenderer& r = *m.renderer;
        // The values are matched by position, so they must follow the order in which MeshItem
        // takes them.
        MeshItem item{
            r.mesh,
            m.world,
            toRgba(r.color),
            r.castShadows,
            r.receiveShadows,
            r.material == platform::MeshMaterial::Flat ? Material::Flat : Material::Smooth,
            r.drawOrder,
            std::string{}};
        if (!r.textureFromFarSide.empty() && scene.camera
            && seenFromFarSide(scene.camera->view, m.world)) {
            item.texture = r.textureFromFarSide;
        }
        out.meshes.push_back(std::move(item));
    }
    for (const platform::SpriteDraw& s : scene.sprites) {
        // The renderer's quad lies in local x/y; the platform's sprite lies in x/z facing
        // +y with the image's top towards -z.
        Mat4 lay;  // column-major: m[column * 4 + row]
        // Column 1 sends the quad's y to -z and column 2 sends its z to +y, a quarter turn about x
        // combined with the size. With a size.y of 2, a point at y = 0.5 lands at z = -1. It
        // stands right of the world matrix so that it applies first, in the sprite's own space.
        lay.m[0]  = s.renderer->size.x;
        lay.m[5]  = 0;
        lay.m[6]  = -s.renderer->size.y;
        lay.m[9]  = 1;
        lay.m[10] = 0;
        out.sprites.push_back({s.renderer->image, s.world * lay, toRgba(s.renderer->color),
                               s.renderer->flipX, s.renderer->flipY});
    }
    for (const platform::ShadowDraw& b : scene.shadows) {
        // The disc's soft edge reaches past its nominal size, so it shows around an object's
        // foot rather than only beneath it.
        const float spread = b.size * 1.5f;
        // The disc is scaled first and then moved; the other order would scale the ground point as
        // well. A size of 2 spreads to 3. The lift of 0.004 keeps the disc from fighting with the
        // ground for the same depth.
        out.blobs.push_back({Mat4::translation(b.groundPoint + Vec3{0, 0.004f, 0})
                                 * Mat4::scaling({spread, 1, spread}),
                             std::clamp(b.shadow->opacity, 0.0f, 1.0f)});
    }
    std::vector<UiItem> overlay;
    for (const platform::UiDraw& u : scene.ui) {
        const std::size_t first = out.ui.size();
        // The casts below are unchecked and rely on kind matching the widget's real type, so a new
        // kind needs its own case with the right cast.
        switch (u.kind) {
        case platform::UiKind::Text:
            paintText(static_cast<const platform::Text&>(*u.widget), u.rect, out.ui);
            break;
        case platform::UiKind::Image: {
            const auto& img = static_cast<const platform::Image&>(*u.widget);
            // The name "ui.white" is replaced by an empty one, which makes the image a plain
            // tinted box like those of the other widgets.
            out.ui.push_back(
                box(u.rect, toRgba(img.color), 0, img.image == "ui.white" ? "" : img.image));
            break;
        }
        case platform::UiKind::Button:
            paintButton(static_cast<const platform::Button&>(*u.widget), u.rect, pointer, out.ui);
            break;
        case platform::UiKind::Toggle:
            paintToggle(static_cast<const platform::Toggle&>(*u.widget), u.rect, pointer, out.ui);
            break;
        case platform::UiKind::Slider:
            paintSlider(static_cast<const platform::Slider&>(*u.widget), u.rect, out.ui);
            break;
        case platform::UiKind::Dropdown:
            paintDropdown(static_cast<const platform::Dropdown&>(*u.widget), u.rect, pointer,
                          out.ui, overlay);
            break;
        case platform::UiKind::InputField:
            paintInputField(static_cast<const platform::InputField&>(*u.widget), u.rect, pointer,
                            out.ui);
            break;
        case platform::UiKind::Scrollbar:
            paintScrollbar(static_cast<const platform::Scrollbar&>(*u.widget), u.rect, out.ui);
            break;
        }
        // A scaled widget (a menu fitted into a smaller canvas) scales its text alike.
        const auto* rect = u.widget->gameObject().getComponent<platform::UiRect>();
        if (rect && rect->size.y > 0) {
            // The drawn height over the widget's own height gives the scale: 45 drawn for a size
            // of 60 is 0.75, so a font of 24 becomes 18. The boxes were already laid out from the
            // drawn rectangle, so only font sizes need it, and `first` limits the change to this
            // widget's items.
            const float scale = u.rect.h / rect->size.y;
            if (std::abs(scale - 1.0f) > 1e-4f) {
                for (std::size_t i = first; i < out.ui.size(); ++i) {
                    out.ui[i].fontSize *= scale;
                }
            }
        }
    }
    // Appending has to wait until the loop is done, or a widget painted later would cover an open
    // list. The items are moved, as overlay is not used again.
    out.ui.insert(out.ui.end(), std::make_move_iterator(overlay.begin()),
                  std::make_move_iterator(overlay.end()));
}

}  // namespace korvane::sdl
