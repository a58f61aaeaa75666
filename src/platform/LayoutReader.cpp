/*
 * Turns a stored layout into components under Root. The whole text is parsed before Root is
 * touched; the builder then works depth first, setting a component's properties before it creates
 * the objects nested in it, and checks last that Root's required fields are bound. A fault thrown
 * part way does not undo what has been set or created by then.
 */
#include "LayoutReader.h"

#include "ExtCtrls.h"
#include "LayoutProperties.h"
#include "StdCtrls.h"

namespace {

// A static inside a function, so the registry exists as soon as anyone registers a class, even
// from a static initialiser in another source.
std::map<std::string, TComponentFactory>& Factories()
{
    static std::map<std::string, TComponentFactory> Registry = {
        { "TShape", MakeComponent<TShape> },
        { "TImage", MakeComponent<TImage> },
        { "TLabel", MakeComponent<TLabel> },
        { "TButton", MakeComponent<TButton> },
        { "TMemo", MakeComponent<TMemo> },
        { "TStaticText", MakeComponent<TStaticText> },
        { "TTimer", MakeComponent<TTimer> },
    };
    return Registry;
}

class TLayoutBuilder {
public:
    TLayoutBuilder(TComponent& Root, const TLayoutHandlers& Handlers, const TLayoutSettings& Settings)
        : Root_(Root)
        , Handlers_(Handlers)
        , Settings_(Settings)
    {
    }

    void Build(const TLayoutObject& Object)
    {
        if (Object.ClassName != Root_.ClassName())
            throw ELayoutError(Object.Line, "the layout is of a " + Object.ClassName + ", not of a " + Root_.ClassName());
        Root_.SetName(Object.Name);
        Fill(Root_, Object);
        // This waits until the nested objects are made, since Create is what binds the fields.
        // Only the first missing name is reported.
        if (auto Missing = Root_.MissingFields(); !Missing.empty())
            throw ELayoutError(Object.Line,
                Root_.ClassName() + " needs a component named " + Missing.front() + ", and the layout makes none");
    }

private:
    void Fill(TComponent& Component, const TLayoutObject& Object)
    {
        for (const auto& Property : Object.Properties)
            SetLayoutProperty(Component, Property, Handlers_, Settings_);
        for (const auto& Child : Object.Children)
            Fill(Create(Child, Component), Child);
    }

    // The component joins its enclosing control before its properties are
    // set, so that alignment and the parent's font apply as they are read.
    TComponent& Create(const TLayoutObject& Object, TComponent& Enclosing)
    {
        auto Factory = Factories().find(Object.ClassName);
        if (Factory == Factories().end())
            throw ELayoutError(Object.Line, "unknown class " + Object.ClassName);
        // Names must be unique across the whole layout, not just among siblings, since Root owns
        // the components at every depth.
        if (Root_.FindComponent(Object.Name))
            throw ELayoutError(Object.Line, "a component named " + Object.Name + " already exists");

        // The owner is Root however deep the nesting; the enclosing control becomes only the
        // parent.
        TComponent* Component = Factory->second(&Root_);
        Component->SetName(Object.Name);
        if (!Root_.AssignField(Object.Name, Component)) {
            throw ELayoutError(Object.Line,
                Root_.HasField(Object.Name)
                    ? "field " + Object.Name + " of " + Root_.ClassName() + " cannot hold a " + Object.ClassName
                    : Root_.ClassName() + " has no field for " + Object.Name);
        }
        // A control nested in anything but a windowed control would belong
        // to no window: it could never show, and nothing would free what a
        // program built on it.
        auto* Control = dynamic_cast<TControl*>(Component);
        // Null when the enclosing component is no windowed control. That matters only to controls:
        // a component that is not one, such as a TTimer, may be nested in anything.
        auto* Parent = dynamic_cast<TWinControl*>(&Enclosing);
        if (Control && !Parent)
            throw ELayoutError(Object.Line,
                "control " + Object.Name + " cannot sit on " + Enclosing.Name() + ": a " + Enclosing.ClassName()
                    + " holds no controls");
        if (Control)
            Control->SetParent(Parent);
        return *Component;
    }

    TComponent& Root_;
    const TLayoutHandlers& Handlers_;
    const TLayoutSettings& Settings_;
};

} // namespace

void RegisterLayoutClass(const std::string& ClassName, TComponentFactory Factory)
{
    Factories()[ClassName] = std::move(Factory);
}

void ReadLayout(TComponent& Root, std::string_view Text, const TLayoutHandlers& Handlers, const TLayoutSettings& Settings)
{
    // The parsed tree is a temporary that lives until Build returns, so the references taken into
    // it stay valid throughout.
    TLayoutBuilder(Root, Handlers, Settings).Build(ParseLayout(Text));
}
