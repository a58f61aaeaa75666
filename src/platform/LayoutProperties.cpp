/*
 * Applies one stored property to a live component. SetLayoutProperty first asks the caller's
 * settings for a setter bound to that component; failing that, it looks the name up in an index
 * and tries the setters found there until one accepts the component's class. A setter reads its
 * value through a TValue, which checks the stored kind and range and throws on the property's line
 * when they do not fit. The setter table and its index are built on first use and stay unchanged,
 * since the index points into the table.
 */
#include "LayoutProperties.h"

#include "ExtCtrls.h"
#include "Forms.h"
#include "Jpeg.h"
#include "LayoutReader.h"
#include "Resources.h"
#include "StdCtrls.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace {

template <class E>
struct TNamed {
    std::string_view Name;
    E Value;
};

constexpr TNamed<TColor> Colors[] = { { "clBlack", clBlack }, { "clWhite", clWhite }, { "clRed", clRed },
    { "clBlue", clBlue }, { "clYellow", clYellow }, { "clBtnFace", clBtnFace }, { "clWindowText", clWindowText },
    { "clWindow", clWindow } };
constexpr TNamed<TFontStyle> FontStyles[] = { { "fsBold", fsBold }, { "fsItalic", fsItalic },
    { "fsUnderline", fsUnderline }, { "fsStrikeOut", fsStrikeOut } };
constexpr TNamed<TCursor> Cursors[] = { { "crDefault", crDefault }, { "crArrow", crArrow }, { "crDrag", crDrag },
    { "crNoDrop", crNoDrop }, { "crHandPoint", crHandPoint } };
constexpr TNamed<TAlign> Aligns[] = { { "alNone", alNone }, { "alTop", alTop }, { "alBottom", alBottom },
    { "alClient", alClient } };
constexpr TNamed<TDragMode> DragModes[] = { { "dmManual", dmManual }, { "dmAutomatic", dmAutomatic } };
constexpr TNamed<TWindowState> WindowStates[] = { { "wsNormal", wsNormal }, { "wsMinimized", wsMinimized },
    { "wsMaximized", wsMaximized } };
constexpr TNamed<TShapeType> ShapeTypes[] = { { "stRectangle", stRectangle }, { "stEllipse", stEllipse } };
constexpr TNamed<TBrushStyle> BrushStyles[] = { { "bsSolid", bsSolid }, { "bsClear", bsClear } };
constexpr TNamed<TPenStyle> PenStyles[] = { { "psSolid", psSolid }, { "psClear", psClear } };
constexpr TNamed<TScrollStyle> ScrollStyles[] = { { "ssNone", ssNone }, { "ssHorizontal", ssHorizontal },
    { "ssVertical", ssVertical }, { "ssBoth", ssBoth } };
constexpr TNamed<TAlignment> Alignments[] = { { "taLeftJustify", taLeftJustify },
    { "taRightJustify", taRightJustify }, { "taCenter", taCenter } };
// Booleans are read as identifiers and go through the same lookup as enumerations: True is
// accepted, while true and the integer 1 are refused.
constexpr TNamed<bool> Booleans[] = { { "False", false }, { "True", true } };

// One stored value as a setter sees it: converted to what the property holds,
// or an error on the property's line.
class TValue {
public:
    TValue(const TLayoutProperty& Property, const TLayoutHandlers& Handlers)
        : Property_(Property)
        , Handlers_(Handlers)
    {
    }

    std::int32_t Int(std::int32_t Min = std::numeric_limits<std::int32_t>::min(),
        std::int32_t Max = std::numeric_limits<std::int32_t>::max()) const
    {
        // The check runs on the 64-bit value, before narrowing, so 3000000000 is refused instead
        // of wrapping to a negative number.
        std::int64_t V = As<std::int64_t>("an integer");
        if (V < Min || V > Max) {
            // The limits are quoted only when the caller narrowed them: a Width of -5 reports (0
            // to 32767), while a Tag of 3000000000 reports no range.
            bool Bounded = Min != std::numeric_limits<std::int32_t>::min() || Max != std::numeric_limits<std::int32_t>::max();
            Fail(std::to_string(V) + " is out of range for " + Property_.Name
                + (Bounded ? " (" + std::to_string(Min) + " to " + std::to_string(Max) + ")" : ""));
        }
        return static_cast<std::int32_t>(V);
    }
    // A place or size on the screen. The bounds are the X11 protocol's, and
    // keep every right or bottom edge the layer works out well inside an int.
    std::int32_t Coordinate() const { return Int(-32768, 32767); }
    std::int32_t Extent() const { return Int(0, 32767); }

    bool Bool() const { return Enum(Booleans); }
    const std::string& Str() const { return As<std::string>("a string"); }
    const std::string& Ident() const { return As<TLayoutIdent>("an identifier").Name; }

    template <class E, std::size_t N>
    E Enum(const TNamed<E> (&Names)[N]) const
    {
        return Lookup(Names, Ident());
    }

    // Takes either a colour name or a plain number. The name is tried with get_if because a
    // mismatch there is no error yet; a value that is neither fails in As with a message that
    // mentions both.
    TColor Color() const
    {
        if (auto* Ident = std::get_if<TLayoutIdent>(&Property_.Value))
            return Lookup(Colors, Ident->Name);
        std::int64_t V = As<std::int64_t>("an integer or a colour name");
        if (V < 0 || V > 0xFFFFFF)
            Fail("colour " + std::to_string(V) + " is out of range 0..16777215");
        return static_cast<TColor>(V);
    }

    // Combines the named styles by bitwise or: fsBold with fsItalic gives the bits of both, a name
    // listed twice changes nothing, and an empty set gives 0.
    TFontStyles Styles() const
    {
        TFontStyles Result = 0;
        for (const auto& Name : As<TLayoutSet>("a set").Items)
            Result |= Lookup(FontStyles, Name);
        return Result;
    }

    TStrings Strings() const
    {
        TStrings Result;
        for (const auto& Line : As<TLayoutStrings>("a string list").Items)
            Result.Add(Line);
        return Result;
    }

    // Finds a handler by the identifier stored in the property and returns a copy of it. The
    // handler must have been added as exactly TEventType, because std::any does no conversion: a
    // bare lambda passed to TLayoutHandlers::Add is stored as its closure type and is refused
    // here, even where the event type could be made from it.
    template <class TEventType>
    TEventType Event() const
    {
        const std::string& Name = Ident();
        const std::any* Handler = Handlers_.Find(Name);
        if (!Handler)
            Fail("unknown handler " + Name + " for " + Property_.Name);
        const auto* Typed = std::any_cast<TEventType>(Handler);
        if (!Typed)
            Fail("handler " + Name + " has the wrong type for " + Property_.Name);
        return *Typed;
    }

    // A picture compiled into the program, by its file name.
    std::unique_ptr<TGraphic> Picture() const
    {
        const std::string& Name = Str();
        if (Name.empty() || Name.find('/') != std::string::npos || Name.find("..") != std::string::npos)
            Fail("picture '" + Name + "' must be the plain name of a compiled-in resource");
        // The lowered copy serves the ending test alone; the lookup uses the name as written, so
        // Photo.JPG passes the test and is then sought as Photo.JPG.
        std::string Lower = Name;
        // The parameter is unsigned char because std::tolower is undefined for most negative
        // values, which the bytes of a UTF-8 name above 127 become where char is signed.
        std::transform(Lower.begin(), Lower.end(), Lower.begin(), [](unsigned char C) { return std::tolower(C); });
        if (!Lower.ends_with(".jpg") && !Lower.ends_with(".jpeg"))
            Fail("picture '" + Name + "' is not a JPEG (.jpg or .jpeg)");
        auto Bytes = ResourceBytes(Name);
        if (!Bytes)
            Fail("picture resource '" + Name + "' is missing from the program");
        auto Image = std::make_unique<TJPEGImage>();
        Image->LoadFromBytes(std::move(*Bytes));
        return Image;
    }

    // Callers rely on this never returning: they dereference a pointer straight after the check
    // that calls it, and Lookup ends with it in place of a return value.
    [[noreturn]] void Fail(const std::string& Message) const { throw ELayoutError(Property_.Line, Message); }

private:
    template <class T>
    const T& As(const std::string& Wanted) const
    {
        const T* V = std::get_if<T>(&Property_.Value);
        if (!V)
            Fail(Property_.Name + " takes " + Wanted + ", not " + LayoutValueKind(Property_.Value));
        return *V;
    }

    // Scans the table from the front for an exact, case-sensitive match, so clblack is unknown
    // although clBlack is listed.
    template <class E, std::size_t N>
    E Lookup(const TNamed<E> (&Names)[N], const std::string& Name) const
    {
        for (const auto& Named : Names)
            if (Named.Name == Name)
                return Named.Value;
        Fail("unknown identifier " + Name + " for " + Property_.Name);
    }

    const TLayoutProperty& Property_;
    const TLayoutHandlers& Handlers_;
};

// Sets the property when the component is of the setter's class.
using TSetter = std::function<bool(TComponent&, const TValue&)>;

struct TEntry {
    std::string_view Name;
    TSetter Set;
};

// Wraps a setter written for class T as a TSetter. The cast decides whether the row applies: for a
// component of another class it returns false without looking at the value, which tells
// SetLayoutProperty to try the next row; for T or a class derived from it the setter runs and the
// search ends.
template <class T, class F>
TEntry Prop(std::string_view Name, F Set)
{
    return { Name, [Set](TComponent& C, const TValue& V) {
                T* Typed = dynamic_cast<T*>(&C);
                if (Typed)
                    Set(*Typed, V);
                return Typed != nullptr;
            } };
}

// Makes a row that stores a handler in an event field. T comes from the member pointer, and a
// pointer to an inherited member has the type of the class that declares it, so such a row covers
// that whole class even when the table spells a derived one.
template <class T, class TEventType>
TEntry Event(std::string_view Name, TEventType T::*Field)
{
    return Prop<T>(Name, [Field](T& C, const TValue& V) { C.*Field = V.Event<TEventType>(); });
}

// A control given a font of its own stops following its parent's first, so a
// later change of the parent's font does not undo it.
template <class F>
TEntry FontProp(std::string_view Name, F Set)
{
    // Properties are applied in the order stored, so a ParentFont that comes after a font property
    // calls SetParentFont again and has the last word.
    return Prop<TControl>(Name, [Set](TControl& C, const TValue& V) {
        C.SetParentFont(false);
        Set(*C.Font(), V);
    });
}

// Value checked, nothing set: stored-design metadata the layer has no use for.
template <class T>
TEntry Ignored(std::string_view Name, void (*Check)(const TValue&))
{
    // The row still reports the property as taken, which keeps SetLayoutProperty from calling it
    // unknown; a value of the wrong kind is an error all the same.
    return Prop<T>(Name, [Check](T&, const TValue& V) { Check(V); });
}

// Every property a layout may set. A class's entries come before those of its
// bases, so where two classes store a property of the same name the most
// derived one sets it.
const std::vector<TEntry>& Entries()
{
    // SettersByName keeps pointers to the Set members of these rows, so none may be added, moved
    // or removed once the table is built.
    static const std::vector<TEntry> Table = {
        Prop<TForm>("Caption", [](TForm& C, const TValue& V) { C.SetCaption(V.Str()); }),
        Prop<TForm>("ClientWidth", [](TForm& C, const TValue& V) { C.SetClientWidth(V.Extent()); }),
        Prop<TForm>("ClientHeight", [](TForm& C, const TValue& V) { C.SetClientHeight(V.Extent()); }),
        Prop<TForm>("WindowState", [](TForm& C, const TValue& V) { C.SetWindowState(V.Enum(WindowStates)); }),
        Event("OnActivate", &TForm::OnActivate),
        Event("OnCloseQuery", &TForm::OnCloseQuery),
        Event("OnKeyDown", &TForm::OnKeyDown),
        // The design's screen density and text height; Qt's high-DPI scaling
        // takes care of density on the screen at hand.
        Ignored<TForm>("PixelsPerInch", [](const TValue& V) { V.Int(); }),
        Ignored<TForm>("TextHeight", [](const TValue& V) { V.Int(); }),

        Prop<TShape>("Shape", [](TShape& C, const TValue& V) { C.SetShape(V.Enum(ShapeTypes)); }),
        Prop<TShape>("Brush.Color", [](TShape& C, const TValue& V) { C.Brush()->SetColor(V.Color()); }),
        Prop<TShape>("Brush.Style", [](TShape& C, const TValue& V) { C.Brush()->SetStyle(V.Enum(BrushStyles)); }),
        Prop<TShape>("Pen.Color", [](TShape& C, const TValue& V) { C.Pen()->SetColor(V.Color()); }),
        // A pen is no wider than a shape can be, which keeps the shape's
        // outline arithmetic inside an int.
        Prop<TShape>("Pen.Width", [](TShape& C, const TValue& V) { C.Pen()->SetWidth(V.Extent()); }),
        Prop<TShape>("Pen.Style", [](TShape& C, const TValue& V) { C.Pen()->SetStyle(V.Enum(PenStyles)); }),

        Prop<TImage>("Stretch", [](TImage& C, const TValue& V) { C.SetStretch(V.Bool()); }),
        Prop<TImage>("Picture.Resource", [](TImage& C, const TValue& V) {
            // Picture() throws before SetGraphic is called, so a bad name leaves the present
            // picture in place.
            C.Picture()->SetGraphic(V.Picture());
            C.Invalidate();
        }),

        Prop<TLabel>("Caption", [](TLabel& C, const TValue& V) { C.SetCaption(V.Str()); }),
        Prop<TLabel>("AutoSize", [](TLabel& C, const TValue& V) { C.SetAutoSize(V.Bool()); }),

        Prop<TButton>("Caption", [](TButton& C, const TValue& V) { C.SetCaption(V.Str()); }),
        Event("OnClick", &TButton::OnClick),

        Prop<TMemo>("Color", [](TMemo& C, const TValue& V) { C.SetColor(V.Color()); }),
        Prop<TMemo>("Lines.Strings", [](TMemo& C, const TValue& V) { C.SetLines(V.Strings()); }),
        Prop<TMemo>("ScrollBars", [](TMemo& C, const TValue& V) { C.SetScrollBars(V.Enum(ScrollStyles)); }),
        Prop<TMemo>("WordWrap", [](TMemo& C, const TValue& V) { C.SetWordWrap(V.Bool()); }),
        Prop<TMemo>("WantTabs", [](TMemo& C, const TValue& V) { C.SetWantTabs(V.Bool()); }),

        Prop<TStaticText>("Caption", [](TStaticText& C, const TValue& V) { C.SetCaption(V.Str()); }),
        Prop<TStaticText>("Alignment", [](TStaticText& C, const TValue& V) { C.SetAlignment(V.Enum(Alignments)); }),
        Event("OnClick", &TStaticText::OnClick),

        Prop<TTimer>("Enabled", [](TTimer& C, const TValue& V) { C.SetEnabled(V.Bool()); }),
        Prop<TTimer>("Interval", [](TTimer& C, const TValue& V) { C.SetInterval(V.Int()); }),
        Event("OnTimer", &TTimer::OnTimer),

        Prop<TCustomControl>("Color", [](TCustomControl& C, const TValue& V) { C.SetColor(V.Color()); }),
        Prop<TCustomControl>("GraphicsTabOrder",
                             [](TCustomControl& C, const TValue& V) { C.SetGraphicsTabOrder(V.Int()); }),

        Prop<TWinControl>("TabOrder", [](TWinControl& C, const TValue& V) { C.SetTabOrder(V.Int()); }),
        Prop<TWinControl>("TabStop", [](TWinControl& C, const TValue& V) { C.SetTabStop(V.Bool()); }),

        Prop<TControl>("Left", [](TControl& C, const TValue& V) { C.SetLeft(V.Coordinate()); }),
        Prop<TControl>("Top", [](TControl& C, const TValue& V) { C.SetTop(V.Coordinate()); }),
        Prop<TControl>("Width", [](TControl& C, const TValue& V) { C.SetWidth(V.Extent()); }),
        Prop<TControl>("Height", [](TControl& C, const TValue& V) { C.SetHeight(V.Extent()); }),
        Prop<TControl>("Visible", [](TControl& C, const TValue& V) { C.SetVisible(V.Bool()); }),
        Prop<TControl>("Enabled", [](TControl& C, const TValue& V) { C.SetEnabled(V.Bool()); }),
        Prop<TControl>("Cursor", [](TControl& C, const TValue& V) { C.SetCursor(V.Enum(Cursors)); }),
        Prop<TControl>("Align", [](TControl& C, const TValue& V) { C.SetAlign(V.Enum(Aligns)); }),
        Prop<TControl>("DragMode", [](TControl& C, const TValue& V) { C.SetDragMode(V.Enum(DragModes)); }),
        Prop<TControl>("ParentFont", [](TControl& C, const TValue& V) { C.SetParentFont(V.Bool()); }),
        Prop<TControl>("AccessibleName", [](TControl& C, const TValue& V) { C.SetAccessibleName(V.Str()); }),
        FontProp("Font.Name", [](TFont& F, const TValue& V) { F.SetName(V.Str()); }),
        FontProp("Font.Height", [](TFont& F, const TValue& V) { F.SetHeight(V.Int(-32767, 32767)); }),
        FontProp("Font.Color", [](TFont& F, const TValue& V) { F.SetColor(V.Color()); }),
        FontProp("Font.Style", [](TFont& F, const TValue& V) { F.SetStyle(V.Styles()); }),
        // Qt picks the script from the text itself.
        Ignored<TControl>("Font.Charset", [](const TValue& V) { V.Ident(); }),
        Event("OnMouseMove", &TControl::OnMouseMove),
        Event("OnStartDrag", &TControl::OnStartDrag),
        Event("OnDragOver", &TControl::OnDragOver),
        Event("OnDragDrop", &TControl::OnDragDrop),

        Prop<TComponent>("Tag", [](TComponent& C, const TValue& V) { C.SetTag(V.Int()); }),
    };
    return Table;
}

// Groups the table's setters by property name. They are appended in table order, which keeps
// derived classes ahead of their bases within a name: Enabled lists the TTimer setter and then the
// TControl one.
const std::map<std::string_view, std::vector<const TSetter*>>& SettersByName()
{
    static const auto Index = [] {
        std::map<std::string_view, std::vector<const TSetter*>> M;
        for (const auto& E : Entries())
            M[E.Name].push_back(&E.Set);
        return M;
    }();
    return Index;
}

} // namespace

void SetLayoutProperty(TComponent& Component, const TLayoutProperty& Property, const TLayoutHandlers& Handlers,
    const TLayoutSettings& Settings)
{
    // A setting of the program's wins over a built-in property of the same name. Its value still
    // goes through TValue, so anything but a string fails on the property's line.
    if (const auto* Set = Settings.FindText(Property.Name, Component)) {
        (*Set)(TValue(Property, Handlers).Str());
        return;
    }
    const auto& Index = SettersByName();
    if (auto It = Index.find(Property.Name); It != Index.end()) {
        TValue Value(Property, Handlers);
        // For Enabled on a control that is no timer, the TTimer row returns false, then the
        // TControl row sets it and the search ends. A bad value leaves by exception, so it does
        // not fall through to a base class's setter.
        for (const TSetter* Set : It->second)
            if ((*Set)(Component, Value))
                return;
    }
    // Reached for a name that no row has, and also for a known name on the wrong class, such as
    // Interval on a TLabel.
    throw ELayoutError(Property.Line, "unknown property " + Property.Name + " for " + Component.ClassName());
}
