/*
 * Fills the type registry with the engine's widgets: for each template name, the fields a template
 * may set and the operations a binding may call. A field is either a data-member pointer,
 * converted by its C++ type, or a lambda that parses the JSON value, applies it and returns
 * whether it fit. Lambdas are used where a setter has to run, an enumeration is written by name,
 * or listeners are added. The fields shared by graphics and by selectables are added to each
 * concrete builder by templates, so related widgets use the same names.
 */
#include "engine/ui/UiBuiltinTypes.h"

#include <initializer_list>
#include <optional>
#include <vector>
#include <utility>

#include "engine/core/Resources.h"
#include "engine/text/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTypeRegistry.h"

namespace engine {

namespace {

template <class E> using Names = std::initializer_list<std::pair<const char*, E>>;

// Enumerations are written by name; an unknown name warns with the known ones.
template <class E> std::optional<E> EnumByName(const UiJson& v, const UiRefResolver& refs, const std::vector<std::pair<const char*, E>>& names) {
    // A non-string is refused without a warning; only an unknown name gets one.
    if (!v.is_string()) return std::nullopt;
    const std::string& s = v.get_ref<const std::string&>();
    std::string known;
    for (const auto& [name, value] : names) {
        if (s == name) return value;
        // Collects the names passed so far, so after a failed search the list is complete:
        // "Simple, Filled" for an image type.
        known += known.empty() ? name : std::string(", ") + name;
    }
    refs.Warn("\"" + s + "\" is not one of " + known);
    return std::nullopt;
}

// Builds a setter for an enumeration held in an accessible data member; an unknown name leaves the
// member at its earlier value.
template <class T, class E> auto EnumField(E T::*member, Names<E> names) {
    // The table is copied into a vector because an initializer_list does not own its array, which
    // is gone once the registering expression ends, while the lambda may be called long after.
    return [member, table = std::vector<std::pair<const char*, E>>(names)](T& c, const UiJson& v, const UiRefResolver& refs) {
        auto e = EnumByName(v, refs, table);
        if (e) c.*member = *e;
        return e.has_value();
    };
}

// T is the concrete widget; pointers to Graphic's members apply to any class derived from it, so
// the same two fields serve Image, RawImage and Text.
template <class T> void GraphicFields(UiTypeBuilder<T>& b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

template <class T> void SelectableFields(UiTypeBuilder<T>& b) {
    // Two stages: the outer lambda picks a slot of the colour block, the inner one is the setter
    // and holds the slot by value, so it can outlive this function.
    auto color = [](Color ColorBlock::*slot) {
        return [slot](T& s, const UiJson& v, const UiRefResolver&) {
            auto c = UiValue::ColorValue(v);
            if (c) s.colors.*slot = *c;
            return c.has_value();
        };
    };
    // Goes through SetInteractable rather than the flag, which is private, so the tint is
    // refreshed at once. The colours and multiplier are written straight into the block and show
    // at the next UpdateVisual, such as the one in OnEnable or LateUpdate.
    b.Field("interactable",
            [](T& s, const UiJson& v, const UiRefResolver&) {
                auto on = UiValue::Bool(v);
                if (on) s.SetInteractable(*on);
                return on.has_value();
            })
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("transition", EnumField<T, Transition>(&Selectable::transition,
                                                      {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}}))
        .Field("normalColor", color(&ColorBlock::normalColor))
        .Field("pressedColor", color(&ColorBlock::pressedColor))
        .Field("disabledColor", color(&ColorBlock::disabledColor))
        .Field("colorMultiplier", [](T& s, const UiJson& v, const UiRefResolver&) {
            auto k = UiValue::Float(v);
            if (k) s.colors.colorMultiplier = *k;
            return k.has_value();
        });
    b.Operation("SetInteractable", &Selectable::SetInteractable);
}

void RegisterGraphics(UiTypeRegistry& r) {
    // Held in a variable because GraphicFields takes the builder by non-const reference, which a
    // temporary cannot bind to.
    auto image = r.Type<UiImage>("Image");
    GraphicFields(image);
    image.Field("sprite", &UiImage::sprite)
        .Field("spriteRect",
               [](UiImage& i, const UiJson& v, const UiRefResolver&) {
                   // null is a valid value here: it clears the optional rectangle and counts as a
                   // fit, unlike a malformed rectangle, which leaves the old one in place.
                   if (v.is_null()) {
                       i.spriteRect.reset();
                       return true;
                   }
                   auto rect = UiValue::RectValue(v);
                   if (rect) i.spriteRect = *rect;
                   return rect.has_value();
               })
        .Field("imageType", EnumField<UiImage, ImageType>(&UiImage::type, {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}}))
        .Field("fillMethod", EnumField<UiImage, FillMethod>(&UiImage::fillMethod, {{"Horizontal", FillMethod::Horizontal},
                                                                                    {"Vertical", FillMethod::Vertical}}))
        .Field("fillOrigin", EnumField<UiImage, FillOrigin>(&UiImage::fillOrigin, {{"Left", FillOrigin::Left},
                                                                                    {"Right", FillOrigin::Right},
                                                                                    {"Bottom", FillOrigin::Bottom},
                                                                                    {"Top", FillOrigin::Top}}))
        .Field("fillAmount",
               [](UiImage& i, const UiJson& v, const UiRefResolver&) {
                   auto f = UiValue::Float(v);
                   if (f) i.SetFillAmount(*f);
                   return f.has_value();
               })
        .Field("preserveAspect", &UiImage::preserveAspect)
        .Operation("SetFillAmount", &UiImage::SetFillAmount);

    auto raw = r.Type<RawImage>("RawImage");
    GraphicFields(raw);
    raw.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);

    auto text = r.Type<Text>("Text");
    GraphicFields(text);
    text.Field("text", &Text::text)
        .Field("font",
               [](Text& t, const UiJson& v, const UiRefResolver& refs) {
                   auto name = UiValue::String(v);
                   if (!name) return false;
                   // Assigned before the check: a failed load leaves the font empty, so
                   // Text::ResolveFont falls back to Font::Default(), while the warning and the
                   // false result still report the name.
                   t.font = Resources::Load<Font>(*name);
                   if (!t.font) refs.Warn("no font named \"" + *name + "\"");
                   return t.font != nullptr;
               })
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", EnumField<Text, TextAnchor>(&Text::alignment, {{"UpperLeft", TextAnchor::UpperLeft},
                                                                            {"UpperCenter", TextAnchor::UpperCenter},
                                                                            {"UpperRight", TextAnchor::UpperRight},
                                                                            {"MiddleLeft", TextAnchor::MiddleLeft},
                                                                            {"MiddleCenter", TextAnchor::MiddleCenter},
                                                                            {"MiddleRight", TextAnchor::MiddleRight},
                                                                            {"LowerLeft", TextAnchor::LowerLeft},
                                                                            {"LowerCenter", TextAnchor::LowerCenter},
                                                                            {"LowerRight", TextAnchor::LowerRight}}))
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("horizontalOverflow",
               EnumField<Text, HorizontalOverflow>(&Text::horizontalOverflow, {{"Wrap", HorizontalOverflow::Wrap},
                                                                                {"Overflow", HorizontalOverflow::Overflow}}))
        .Field("verticalOverflow",
               EnumField<Text, VerticalOverflow>(&Text::verticalOverflow, {{"Truncate", VerticalOverflow::Truncate},
                                                                            {"Overflow", VerticalOverflow::Overflow}}))
        .Field("bestFit", &Text::bestFit)
        .Field("bestFitMinSize", &Text::bestFitMinSize)
        .Field("bestFitMaxSize", &Text::bestFitMaxSize)
        .Operation("SetText", &Text::SetText);

    r.Type<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
    // Registered with no fields: the name alone makes it available to templates.
    r.Type<RectMask2D>("RectMask2D");
}

void RegisterSelectables(UiTypeRegistry& r) {
    auto button = r.Type<Button>("Button");
    SelectableFields(button);
    button.Field("onClick", [](Button& b, const UiJson& v, const UiRefResolver& refs) {
        // Each binding is copied into its own listener, because the loop variable is only a
        // reference into the list Bindings returned. Listeners are added one by one, so an array
        // of two bindings gives two listeners.
        for (auto& bind : refs.Bindings(v, UiArgKind::None)) b.onClick.Add([bind] { bind(UiArg{}); });
        // An empty array fits and adds nothing; a value that is not an array is reported as not
        // fitting.
        return v.is_array();
    });

    auto toggle = r.Type<Toggle>("Toggle");
    SelectableFields(toggle);
    // A toggle starts with m_isOn true, so a template value of true returns early in Toggle::Set
    // and the check mark is left to OnEnable; false goes through as a change.
    toggle.Field("isOn",
                 [](Toggle& t, const UiJson& v, const UiRefResolver&) {
                     auto on = UiValue::Bool(v);
                     if (on) t.SetIsOnWithoutNotify(*on); // loading is not a change
                     return on.has_value();
                 })
        .Field("graphic", &Toggle::graphic)
        .Field("group",
               [](Toggle& t, const UiJson& v, const UiRefResolver& refs) {
                   auto group = refs.ComponentAt<ToggleGroup>(v);
                   // SetGroup leaves the old group first and joins at once only if the toggle is
                   // live; otherwise the join waits for OnEnable. An empty handle passes null,
                   // which just takes the toggle out of its group.
                   if (group) t.SetGroup(group->Get());
                   return group.has_value();
               })
        .Field("onValueChanged",
               [](Toggle& t, const UiJson& v, const UiRefResolver& refs) {
                   // Bool is the kind this event supplies; the listener wraps the new value in a
                   // UiArg for the bound call.
                   for (auto& bind : refs.Bindings(v, UiArgKind::Bool)) t.onValueChanged.Add([bind](bool on) { bind(UiArg(on)); });
                   return v.is_array();
               })
        .Operation("SetIsOn", &Toggle::SetIsOn);

    // The operation is a lambda because SetAllTogglesOff takes a bool with a default, and a member
    // pointer carries no default arguments; called this way, the toggles that change do raise
    // their events.
    r.Type<ToggleGroup>("ToggleGroup")
        .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .Operation("SetAllTogglesOff", UiArgKind::None, [](ToggleGroup& g, const UiArg&) { g.SetAllTogglesOff(); });

    auto scrollbar = r.Type<Scrollbar>("Scrollbar");
    SelectableFields(scrollbar);
    // Makes a field setter from a member function taking a float, so value and size share the
    // parsing. SetNumberOfSteps takes an int and so has its own lambda.
    auto number = [](void (Scrollbar::*set)(float)) {
        return [set](Scrollbar& s, const UiJson& v, const UiRefResolver&) {
            auto f = UiValue::Float(v);
            if (f) (s.*set)(*f);
            return f.has_value();
        };
    };
    // The value field uses SetValueWithoutNotify, in line with the toggle's isOn, while the
    // operation for bindings is tied to SetValue.
    scrollbar
        .Field("handleRect",
               [](Scrollbar& s, const UiJson& v, const UiRefResolver& refs) {
                   auto handle = refs.ComponentAt<RectTransform>(v);
                   if (handle) s.SetHandleRect(handle->Get());
                   return handle.has_value();
               })
        .Field("direction",
               [](Scrollbar& s, const UiJson& v, const UiRefResolver& refs) {
                   // EnumField would not do here: it writes a data member, but m_direction is
                   // private and SetDirection has to be called.
                   auto d = EnumByName<ScrollbarDirection>(v, refs, {{"LeftToRight", ScrollbarDirection::LeftToRight},
                                                                     {"RightToLeft", ScrollbarDirection::RightToLeft},
                                                                     {"BottomToTop", ScrollbarDirection::BottomToTop},
                                                                     {"TopToBottom", ScrollbarDirection::TopToBottom}});
                   if (d) s.SetDirection(*d);
                   return d.has_value();
               })
        .Field("value", number(&Scrollbar::SetValueWithoutNotify))
        .Field("size", number(&Scrollbar::SetSize))
        .Field("numberOfSteps",
               [](Scrollbar& s, const UiJson& v, const UiRefResolver&) {
                   auto n = UiValue::Int(v);
                   if (n) s.SetNumberOfSteps(*n);
                   return n.has_value();
               })
        .Field("onValueChanged",
               [](Scrollbar& s, const UiJson& v, const UiRefResolver& refs) {
                   for (auto& bind : refs.Bindings(v, UiArgKind::Float)) s.onValueChanged.Add([bind](float f) { bind(UiArg(f)); });
                   return v.is_array();
               })
        .Operation("SetValue", &Scrollbar::SetValue);
}

void RegisterCanvases(UiTypeRegistry& r) {
    // Text::CanvasScale reads scaleFactor from the root canvas and takes zero, negative or
    // non-finite values as 1, so text still lays out with such a template value.
    r.Type<Canvas>("Canvas")
        .Field("renderMode", EnumField<Canvas, RenderMode>(&Canvas::renderMode,
                                                           {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                            {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}}))
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("scaleFactor", &Canvas::scaleFactor);
    r.Type<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", EnumField<CanvasScaler, ScaleMode>(&CanvasScaler::uiScaleMode,
                                                                 {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                                                  {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}}))
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", EnumField<CanvasScaler, ScreenMatchMode>(&CanvasScaler::screenMatchMode,
                                                                           {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                                                            {"Expand", ScreenMatchMode::Expand},
                                                                            {"Shrink", ScreenMatchMode::Shrink}}))
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    r.Type<GraphicRaycaster>("GraphicRaycaster");
    // These are plain writes; a Selectable below the group notices a changed interactable flag in
    // its next LateUpdate.
    r.Type<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    r.Type<EventSystem>("EventSystem").Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

} // namespace

// The three helpers only add types and read nothing back, so a new widget can go in whichever
// fits.
void RegisterBuiltinUiTypes(UiTypeRegistry& registry) {
    RegisterGraphics(registry);
    RegisterSelectables(registry);
    RegisterCanvases(registry);
}

} // namespace engine
