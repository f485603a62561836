/*
 * Turns the scene's canvas nodes into pixel rectangles, drawing and button clicks. Layout is not
 * stored: `layoutOf` works it out from the parents on each call, so hit tests and drawing agree on
 * where a node is. Both also walk the same node list, drawing from back to front and testing from
 * front to back. A press remembers its button in `pressed_`, and the matching release runs first
 * the calls bound in scene data and then the run-time listeners. The registrations at the end give
 * scene data access to the fields and to the click operation.
 */
#include "platform/ui/ui.hpp"

#include <algorithm>

#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/render/draw_context.hpp"

namespace boo {

// Follows the height only: with a reference height of 1080, a 2160 pixel high screen gives 2,
// whatever its width. A reference height of zero or less gives 1 instead of a division by zero.
float UiCanvas::scale() const {
    Engine& e = Engine::current();
    return referenceResolution.y > 0 ? static_cast<float>(e.screenHeight()) / referenceResolution.y : 1.0f;
}

// Recurses up to the nearest canvas and builds the rectangle on the way back down. The canvas node
// itself always fills the screen, so its own position and scale play no part.
UiLayout layoutOf(const SceneNode& n) {
    if (auto* canvas = n.getComponent<UiCanvas>()) {
        Engine& e = Engine::current();
        float s = canvas->scale();
        return {{0, 0, static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())}, {s, s}, true};
    }
    // The root was reached without meeting a canvas: the default layout has `underCanvas` false,
    // which the callers below pass on unchanged.
    if (!n.parent()) return {};
    UiLayout p = layoutOf(*n.parent());
    if (!p.underCanvas) return p;
    const UiRect* r = n.getComponent<UiRect>();
    Vec2 size = r ? r->size : Vec2{0, 0};
    Vec2 anchor = r ? r->anchor : Vec2{0.5f, 0.5f};
    Vec2 pivot = r ? r->pivot : Vec2{0.5f, 0.5f};
    Vec3 lp = n.localPosition();
    Vec3 ls = n.localScale();
    // Example at scale 2 on a 3840×2160 screen: a centred 100×100 node directly under the canvas
    // with local position (10, 0) has its anchor point at (1920, 1080) and its pivot at (1940,
    // 1080). It is 200 pixels wide and high, so its rectangle starts at (1840, 980).
    Vec2 anchorPt{p.rect.x + anchor.x * p.rect.w, p.rect.y + anchor.y * p.rect.h};
    Vec2 at{anchorPt.x + lp.x * p.scale.x, anchorPt.y + lp.y * p.scale.y};
    Vec2 scale{p.scale.x * ls.x, p.scale.y * ls.y};
    float w = size.x * scale.x, h = size.y * scale.y;
    // A negative scale mirrors the rectangle; keep it a proper rectangle.
    UiScreenRect rect{at.x - pivot.x * w, at.y - pivot.y * h, w, h};
    // With x = 120 and w = -40 this gives x = 80 and w = 40, the same span with a positive width,
    // which `contains` needs. The returned `scale` keeps its sign.
    if (rect.w < 0) {
        rect.x += rect.w;
        rect.w = -rect.w;
    }
    if (rect.h < 0) {
        rect.y += rect.h;
        rect.h = -rect.h;
    }
    return {rect, scale, true};
}

void UiImage::setFillAmount(float f) { fill_ = std::clamp(f, 0.0f, 1.0f); }

// ---- bound calls ---------------------------------------------------------------

void BoundCall::invoke() const {
    // A call bound to a component goes to that one alone, otherwise it goes to the node. When
    // neither reference holds an object, nothing happens.
    if (Component* c = component.get()) {
        if (!Registry::instance().call(*c, op, arg)) logWarn("button: {} has no operation {}", target, op);
    } else if (SceneNode* n = node.get()) {
        if (!Registry::instance().callOnNode(*n, op, arg)) logWarn("button: {} has no operation {}", target, op);
    }
}

bool FieldCodec<BoundCall>::read(BoundCall& v, const Value& j, LoadContext& ctx, std::string& err) {
    std::optional<Value> op = j.member("op");
    std::optional<Value> target = j.member("target");
    if (!j.isObject() || !op || !op->isString() || (target && !target->isString())) {
        err = "expected {\"target\": \"path#Type\", \"op\": \"Name\"}";
        return false;
    }
    // Clears what an earlier read left, so an old component, node or argument cannot survive next
    // to the new target.
    v = {};
    v.op = op->asString();
    v.target = target ? target->asString() : std::string(".");
    // "Panel/Ok#UiButton" gives "Panel/Ok", a target without '#' is taken whole, and "#UiButton"
    // gives an empty path, which is looked up as ".".
    std::string path = v.target.substr(0, v.target.find('#'));
    SceneNode* n = ctx.resolveNode(path.empty() ? "." : path);
    if (!n) {
        err = "dangling reference to node '" + path + "'";
        return false;
    }
    if (auto hash = v.target.find('#'); hash != std::string::npos) {
        std::string type = v.target.substr(hash + 1);
        const TypeDesc* d = Registry::instance().find(type);
        if (!d) {
            err = "unknown component type '" + type + "'";
            return false;
        }
        Component* found = nullptr;
        // The first matching component wins when the node has several of the type.
        for (auto& c : n->components())
            if (d->isInstance(*c)) {
                found = c.get();
                break;
            }
        if (!found) {
            err = "node '" + path + "' has no " + type;
            return false;
        }
        // Only this form has its operation checked at load. For a bare node, an unknown operation
        // shows up as a warning when the call is invoked.
        if (!d->op(v.op)) {
            err = type + " has no operation '" + v.op + "'";
            return false;
        }
        v.component = found;
    } else {
        v.node = n;
    }
    if (std::optional<Value> a = j.member("arg")) {
        // Integers are tested before numbers in general, so 3 is kept as an int and 3.5 becomes a
        // float.
        if (a->isBool())
            v.arg = a->asBool();
        else if (a->isInt())
            v.arg = static_cast<int>(a->asInt());
        else if (a->isNumber())
            v.arg = a->asFloat();
        else if (a->isString())
            v.arg = a->asString();
        else {
            err = "an operation's argument is a number, a string or true/false";
            return false;
        }
    }
    return true;
}

// Writes the target as text, not the resolved references. A target left out on reading comes back
// as ".".
Value FieldCodec<BoundCall>::write(const BoundCall& v) {
    std::vector<std::pair<std::string, Value>> members{{"target", v.target}, {"op", v.op}};
    std::visit(
        [&](auto&& x) {
            using X = std::decay_t<decltype(x)>;
            // `monostate` stands for no argument, so "arg" is left out rather than written as an
            // empty value.
            if constexpr (!std::is_same_v<X, std::monostate>) members.emplace_back("arg", Value(x));
        },
        v.arg);
    return Value::object(std::move(members));
}

// Does not look at `interactable`; `step` does that before calling, so a direct call runs even on
// a button that is not interactable.
void UiButton::click() {
    // Copies: a listener may add listeners or load a scene.
    auto calls = onClick;
    auto listeners = listeners_;
    // Tells, before each call, whether an earlier one destroyed this button; the remaining calls
    // are then dropped.
    Ref<UiButton> self(this);
    for (auto& c : calls) {
        if (!self) return;
        c.invoke();
    }
    for (auto& l : listeners) {
        if (!self) return;
        Engine::guarded("click", l);
    }
}

// ---- the Ui system ----------------------------------------------------------------

Ui::Ui(Engine& e) {
    // Both callbacks capture `this`, so this object must stay in place for as long as the engine
    // can run them.
    e.addStage(Stage::Ui, [this] { step(); });
    e.system<Renderer>().addOverlay([this](DrawContext& ctx) { draw(ctx); });
}

namespace {
// An enabled button counts even without an image and even when it is not interactable, so it still
// blocks what lies beneath it.
bool isRaycastTarget(const SceneNode& n) {
    for (auto& c : n.components()) {
        if (!c->enabled() || !c->alive()) continue;
        if (dynamic_cast<const UiButton*>(c.get())) return true;
        if (auto* i = dynamic_cast<const UiImage*>(c.get()); i && i->raycastTarget) return true;
        if (auto* t = dynamic_cast<const UiText*>(c.get()); t && t->raycastTarget) return true;
    }
    return false;
}

std::vector<const UiCanvas*> canvases() {
    std::vector<const UiCanvas*> out;
    for (UiCanvas* c : Engine::current().findObjectsOfType<UiCanvas>())
        if (c->enabled()) out.push_back(c);
    // Lower `sortOrder` comes first and is drawn beneath. The stable sort keeps canvases with
    // equal values in the order they were found.
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

// Lists a parent before its children, so children are drawn over it. An inactive node drops its
// whole subtree.
void collectUnder(SceneNode& n, std::vector<SceneNode*>& out) {
    if (!n.activeInHierarchy() || !n.alive()) return;
    out.push_back(&n);
    for (auto& ch : n.children()) collectUnder(*ch, out);
}
}  // namespace

std::vector<SceneNode*> Ui::controlsTopFirst() const {
    std::vector<SceneNode*> drawn;
    for (const UiCanvas* c : canvases()) collectUnder(c->node(), drawn);
    // A root R with children A (holding A1) and B is drawn R, A, A1, B, so it is tested B, A1, A,
    // R.
    std::reverse(drawn.begin(), drawn.end());  // last drawn is on top
    return drawn;
}

bool Ui::isPointerOver(Vec2 px) const {
    for (SceneNode* n : controlsTopFirst())
        if (isRaycastTarget(*n) && layoutOf(*n).rect.contains(px)) return true;
    return false;
}

bool Ui::isPointerOverControl() const {
    Input& in = Engine::current().system<Input>();
    return isPointerOver(in.pointerPosition().xy());
}

// The reference is kept while the button is inactive, so the selection shows again if the button
// is re-enabled before it is cleared or replaced.
UiButton* Ui::selected() const {
    UiButton* b = selected_.get();
    return b && b->isActiveAndEnabled() ? b : nullptr;
}

// The press is handled before the release, so a tap that begins and ends within one frame still
// clicks.
void Ui::step() {
    Input& in = Engine::current().system<Input>();
    Vec2 p = in.pointerPosition().xy();
    if (in.pointerDown()) {
        UiButton* hit = nullptr;
        bool overAny = false;
        for (SceneNode* n : controlsTopFirst()) {
            if (!isRaycastTarget(*n) || !layoutOf(*n).rect.contains(p)) continue;
            overAny = true;
            // The topmost target takes the press; it is a button press only if it is one.
            hit = n->getComponent<UiButton>();
            break;
        }
        // Pressing a raycast target that is not a button keeps the selection.
        if (!overAny) selected_.reset();
        if (hit && hit->isActiveAndEnabled() && hit->interactable) {
            pressed_ = hit;
            hit->pressed_ = true;
        }
    }
    if (in.pointerUp()) {
        UiButton* b = pressed_.get();
        // Forgotten before the click runs, since a listener may destroy the button or load a
        // scene.
        pressed_.reset();
        if (b) {
            b->pressed_ = false;
            // Checked again because the button may have been disabled or moved during the hold.
            // Releasing outside its rectangle cancels the click.
            if (b->isActiveAndEnabled() && b->interactable && layoutOf(b->node()).rect.contains(p)) {
                // Set before `click`, so listeners already see the new selection and can clear it.
                // `b` is not used after the click.
                selected_ = b;
                b->click();
            }
        }
    }
}

void Ui::draw(DrawContext& ctx) {
    float H = static_cast<float>(ctx.height());
    for (const UiCanvas* c : canvases()) {
        std::vector<SceneNode*> nodes;
        collectUnder(c->node(), nodes);
        for (SceneNode* n : nodes) {
            UiLayout lay = layoutOf(*n);
            const UiScreenRect& r = lay.rect;
            UiButton* btn = n->getComponent<UiButton>();
            float tint = 1;
            // Darkens the colour of images on the button's own node; alpha, text and child nodes
            // are unaffected.
            if (btn && btn->enabled()) tint = !btn->interactable ? 0.6f : btn->pressed_ ? 0.8f : 1.0f;
            for (auto& comp : n->components()) {
                if (!comp->enabled()) continue;
                if (auto* img = dynamic_cast<UiImage*>(comp.get())) {
                    if (img->color.a <= 0) continue;
                    Color col{img->color.r * tint, img->color.g * tint, img->color.b * tint, img->color.a};
                    float x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;
                    // Fits the sprite inside the rectangle and centres it. A square sprite in a
                    // 200×100 rectangle has want = 1 and have = 2, so it is drawn 100 wide,
                    // starting 50 pixels in.
                    if (img->preserveAspect && img->sprite && img->sprite->height > 0 && r.h > 0) {
                        float want = static_cast<float>(img->sprite->width) / static_cast<float>(img->sprite->height);
                        float have = r.w / r.h;
                        if (have > want) {
                            float w = r.h * want;
                            x0 = r.x + (r.w - w) * 0.5f;
                            x1 = x0 + w;
                        } else {
                            float h = r.w / want;
                            y0 = r.y + (r.h - h) * 0.5f;
                            y1 = y0 + h;
                        }
                    }
                    float u1 = 1;
                    // Cuts quad and texture by the same share, so the picture is cropped, not
                    // squeezed: at 0.25 a 200 pixel wide image shows its left 50 pixels. This
                    // comes after the aspect fit, so the share is of the fitted width.
                    if (img->filled) {
                        u1 = img->fillAmount();
                        x1 = x0 + (x1 - x0) * u1;
                        if (u1 <= 0) continue;
                    }
                    // Screen quads count from the top-left.
                    ctx.screenQuad(img->sprite, x0, H - y1, x1, H - y0, {0, 0}, {u1, 1}, col);
                } else if (auto* t = dynamic_cast<UiText*>(comp.get())) {
                    if (t->text.empty() || t->color.a <= 0) continue;
                    // Flips y to the top-left origin: on a 1080 pixel high screen, y = 100 and h =
                    // 50 give a top of 930.
                    ScreenRect sr{r.x, H - (r.y + r.h), r.w, r.h};
                    // Any value other than 0 or 2 is centred.
                    TextAlign al = t->alignment == 0   ? TextAlign::Left
                                   : t->alignment == 2 ? TextAlign::Right
                                                       : TextAlign::Center;
                    ctx.backend().drawText(t->text, sr, t->fontSize * lay.scale.y, t->color, al);
                }
            }
        }
    }
}

// ---- registration -------------------------------------------------------------------

BOO_SCRIPT(UiCanvas, s) {
    s.state("referenceResolution", &UiCanvas::referenceResolution);
    s.state("sortOrder", &UiCanvas::sortOrder);
}
BOO_SCRIPT(UiRect, s) {
    s.state("size", &UiRect::size);
    s.state("anchor", &UiRect::anchor);
    s.state("pivot", &UiRect::pivot);
}
BOO_SCRIPT(UiText, s) {
    s.state("text", &UiText::text);
    s.state("fontSize", &UiText::fontSize);
    s.state("color", &UiText::color);
    s.state("alignment", &UiText::alignment);
    s.state("raycastTarget", &UiText::raycastTarget);
}
BOO_SCRIPT(UiButton, s) {
    s.state("interactable", &UiButton::interactable);
    s.state("onClick", &UiButton::onClick);
    // Lets a bound call press another button, with "click" as its "op".
    s.op("click", &UiButton::click);
}

namespace {
// The fill amount is a clamped property, so its field goes through the setter.
[[maybe_unused]] const bool uiImageRegistered = [] {
    auto d = detail::describe<UiImage>("UiImage");
    d.fields.push_back(detail::makeField("sprite", &UiImage::sprite));
    d.fields.push_back(detail::makeField("color", &UiImage::color));
    d.fields.push_back(detail::makeField("filled", &UiImage::filled));
    d.fields.push_back(detail::makeField("raycastTarget", &UiImage::raycastTarget));
    d.fields.push_back(detail::makeField("preserveAspect", &UiImage::preserveAspect));
    // A stored 1.5 is loaded as 1. A value that cannot be read returns before the image is
    // touched.
    d.fields.push_back(FieldDesc{"fillAmount",
                                 [](Component& c, const Json& j, LoadContext& ctx, std::string& err) {
                                     float f = 1;
                                     if (!FieldCodec<float>::read(f, j, ctx, err)) return false;
                                     static_cast<UiImage&>(c).setFillAmount(f);
                                     return true;
                                 },
                                 [](const Component& c) { return Json(static_cast<const UiImage&>(c).fillAmount()); }});
    // The descriptor is moved away here, so fields have to be added above this line.
    Registry::instance().add(std::move(d));
    return true;
}();
}  // namespace

}  // namespace boo
