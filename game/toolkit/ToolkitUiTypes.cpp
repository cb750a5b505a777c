/*
 * Tells the UI type registry which toolkit components a template may name, which of their members
 * it may set and which methods it may call. RegisterToolkitUiTypes runs one helper per component,
 * and each helper chains its Field and Operation entries onto a single Register call. Plain
 * members go in as member pointers; enumerations go through EnumField, which turns a written name
 * into a value. The strings are what templates contain, so renaming one here breaks the templates
 * that use it, while renaming a C++ member does not.
 */
#include "game/toolkit/ToolkitUiTypes.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/UiTypeRegistry.h"
#include "game/toolkit/BScroll.h"
#include "game/toolkit/BSlider.h"
#include "game/toolkit/DestroyForTime.h"
#include "game/toolkit/FitScreen.h"
#include "game/toolkit/StartAlpha.h"
#include "game/toolkit/UITextWriter.h"

namespace game {

namespace {

using engine::UiJson;
using engine::UiRefResolver;

// A setter for an enumeration written by name; an unknown name warns with the known ones.
template <class T, class E> auto EnumField(E T::*member, std::initializer_list<std::pair<const char*, E>> names) {
    // The names are copied into a vector because the array behind an initializer_list is gone once
    // the registering statement ends, while this setter runs later, when a template is applied.
    // The member pointer is captured by value and applied to whichever component is passed in.
    return [member, table = std::vector<std::pair<const char*, E>>(names)](T& c, const UiJson& v,
                                                                          const UiRefResolver& refs) {
        // A value that is not a string, such as a number, is refused here without the warning
        // below; the member keeps its old value.
        if (!v.is_string()) return false;
        const std::string& s = v.get_ref<const std::string&>();
        // Collects the names passed over so far, so it holds the full list only when none matched.
        std::string known;
        for (const auto& [name, value] : table) {
            // The comparison is exact and case-sensitive: "auto" does not select "Auto".
            if (s == name) {
                c.*member = value;
                return true;
            }
            known += known.empty() ? name : std::string(", ") + name;
        }
        // For positionX the value "Middle" warns: "Middle" is not one of None, Left, Center,
        // Right. The member is left as it was.
        refs.Warn("\"" + s + "\" is not one of " + known);
        return false;
    };
}

// Each axis has its own set of keys: a mode by name for position and for scale, with plain fields
// beside them. The two position modes share None and Center but differ in their edge names, so
// "Top" is accepted for positionY and warned about for positionX.
void RegisterFitScreen() {
    using F = FitScreen;
    // "type" names the component in a template, so the setting goes by another key.
    engine::UiTypeRegistry::Register<F>("FitScreen")
        .Field("fitType", EnumField(&F::type, {{"Auto", F::Type::Auto}, {"Scene", F::Type::Scene}, {"UI", F::Type::UI}}))
        .Field("positionX", EnumField(&F::positionX, {{"None", F::PositionX::None},
                                                      {"Left", F::PositionX::Left},
                                                      {"Center", F::PositionX::Center},
                                                      {"Right", F::PositionX::Right}}))
        .Field("positionXScale", &F::positionXScale)
        .Field("customPositionX", &F::customPositionX)
        .Field("positionY", EnumField(&F::positionY, {{"None", F::PositionY::None},
                                                      {"Top", F::PositionY::Top},
                                                      {"Center", F::PositionY::Center},
                                                      {"Bottom", F::PositionY::Bottom}}))
        .Field("positionYScale", &F::positionYScale)
        .Field("customPositionY", &F::customPositionY)
        .Field("scaleX", EnumField(&F::scaleX, {{"None", F::Scale::None},
                                                {"Auto", F::Scale::Auto},
                                                {"Screen", F::Scale::Screen}}))
        .Field("customScaleX", &F::customScaleX)
        .Field("scaleY", EnumField(&F::scaleY, {{"None", F::Scale::None},
                                                {"Auto", F::Scale::Auto},
                                                {"Screen", F::Scale::Screen}}))
        .Field("customScaleY", &F::customScaleY)
        .Operation("Refresh", &F::Refresh);
}

// The layout and touch limits are plain fields, and only the scroll type needs a name table. The
// paging, locating and locking methods are exposed as operations, so bindings can call them at run
// time.
void RegisterBScroll() {
    using S = BScroll;
    // "PriviousPage", "LocateToPoxX" and "LocateToPoxY" match the spelling of the methods, and
    // templates have to use exactly these strings.
    engine::UiTypeRegistry::Register<S>("BScroll")
        .Field("scrollType", EnumField(&S::type, {{"FreeHorizontal", S::Type::FreeHorizontal},
                                            {"FreeVertical", S::Type::FreeVertical},
                                            {"Page", S::Type::Page}}))
        .Field("itemSize", &S::itemSize)
        .Field("colSpace", &S::colSpace)
        .Field("rowSpace", &S::rowSpace)
        .Field("pageSpace", &S::pageSpace)
        .Field("rowCount", &S::rowCount)
        .Field("colCount", &S::colCount)
        .Field("pageCount", &S::pageCount)
        .Field("endLimit", &S::endLimit)
        .Field("dragSpeed", &S::dragSpeed)
        .Field("touchLimitL", &S::touchLimitL)
        .Field("touchLimitR", &S::touchLimitR)
        .Field("touchLimitT", &S::touchLimitT)
        .Field("touchLimitB", &S::touchLimitB)
        .Operation("PriviousPage", &S::PriviousPage)
        .Operation("NextPage", &S::NextPage)
        .Operation("SetPageIndex", &S::SetPageIndex)
        .Operation("LocateToPoxX", &S::LocateToPoxX)
        .Operation("LocateToPoxY", &S::LocateToPoxY)
        .Operation("Lock", &S::Lock);
}

// Besides the value and its two end positions, a template sets the fill and fillShadow members
// here. SetValue is offered as an operation next to the "value" field, so a binding can go through
// the method instead of writing the member.
void RegisterBSlider() {
    using S = BSlider;
    engine::UiTypeRegistry::Register<S>("BSlider")
        .Field("fill", &S::fill)
        .Field("fillShadow", &S::fillShadow)
        .Field("value0X", &S::value0X)
        .Field("value1X", &S::value1X)
        .Field("value", &S::value)
        .Operation("SetValue", &S::SetValue)
        .Operation("InitShadow", &S::InitShadow);
}

// SetTextWriting is overloaded, so a bare member pointer would be ambiguous; the lambda picks the
// one-argument form, and declaring the argument as String matches the arg.String() read inside it.
void RegisterUITextWriter() {
    using W = UITextWriter;
    // Bindings pass the text alone; the callback form is for code.
    engine::UiTypeRegistry::Register<W>("UITextWriter")
        .Operation("SetTextWriting", engine::UiArgKind::String,
                   [](W& w, const engine::UiArg& arg) { w.SetTextWriting(arg.String()); })
        .Operation("SetTextNoWriting", engine::UiArgKind::String,
                   [](W& w, const engine::UiArg& arg) { w.SetTextNoWriting(arg.String()); })
        .Operation("StopWrite", &W::StopWrite);
}

// The "method" table lists Linear and the In, Out and InOut forms of Expo, Elastic, Back and
// Bounce, 13 names in all. An ease type that is not in the table cannot be chosen from a template.
void RegisterStartAlpha() {
    using A = StartAlpha;
    // With isRunAfterInit the fade starts as soon as the node is created.
    engine::UiTypeRegistry::Register<A>("StartAlpha")
        .Field("toAlpha", &A::toAlpha)
        .Field("time", &A::time)
        .Field("method", EnumField(&A::method, {{"Linear", BTween::EaseType::Linear},
                                                {"ExpoEaseIn", BTween::EaseType::ExpoEaseIn},
                                                {"ExpoEaseOut", BTween::EaseType::ExpoEaseOut},
                                                {"ExpoEaseInOut", BTween::EaseType::ExpoEaseInOut},
                                                {"ElasticEaseIn", BTween::EaseType::ElasticEaseIn},
                                                {"ElasticEaseOut", BTween::EaseType::ElasticEaseOut},
                                                {"ElasticEaseInOut", BTween::EaseType::ElasticEaseInOut},
                                                {"BackEaseIn", BTween::EaseType::BackEaseIn},
                                                {"BackEaseOut", BTween::EaseType::BackEaseOut},
                                                {"BackEaseInOut", BTween::EaseType::BackEaseInOut},
                                                {"BounceEaseIn", BTween::EaseType::BounceEaseIn},
                                                {"BounceEaseOut", BTween::EaseType::BounceEaseOut},
                                                {"BounceEaseInOut", BTween::EaseType::BounceEaseInOut}}))
        .Field("isRunAfterInit", &A::isRunAfterInit)
        .Field("destroySelfWhenFinish", &A::destroySelfWhenFinish);
}

} // namespace

// The helpers do not depend on one another, so their order is free. A new toolkit component needs
// its own call here before templates can name it.
void RegisterToolkitUiTypes() {
    RegisterFitScreen();
    RegisterBScroll();
    RegisterBSlider();
    RegisterUITextWriter();
    RegisterStartAlpha();
    // With a single plain field, this type needs no helper of its own.
    engine::UiTypeRegistry::Register<DestroyForTime>("DestroyForTime").Field("time", &DestroyForTime::time);
}

} // namespace game
