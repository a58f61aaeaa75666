#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;

    // The class name without namespaces, as stored layouts spell it ("TShape").
    std::string ClassName() const;

protected:
    // The usual setter of a property: nothing happens when Field already
    // holds Value; otherwise Field takes it and Changed, the owner's way of
    // telling the change, runs.
    template <class T, class TOwner>
    void SetProperty(T& Field, const std::type_identity_t<T>& Value, void (TOwner::*Changed)())
    {
        if (Field == Value)
            return;
        Field = Value;
        (static_cast<TOwner*>(this)->*Changed)();
    }
};

// A bound callback: an object together with one of its operations. An empty
// event is skipped when fired.
template <class Signature>
class TEvent;

template <class... Args>
class TEvent<void(Args...)> {
public:
    TEvent() = default;

    template <class T>
    TEvent(T* Object, void (T::*Method)(Args...))
        : Call_([Object, Method](Args... A) { (Object->*Method)(std::forward<Args>(A)...); })
    {
    }

    explicit operator bool() const { return static_cast<bool>(Call_); }

    void operator()(Args... A) const
    {
        if (Call_)
            Call_(std::forward<Args>(A)...);
    }

private:
    std::function<void(Args...)> Call_;
};

using TNotifyEvent = TEvent<void(TObject* Sender)>;

// A service one unit calls on and another provides, such as the widgetset's
// classes (WidgetSet.h) or the drag manager: the one made last is in place
// until it goes, and while none is, callers do without.
template <class T>
class TService {
public:
    // The service in place, or null.
    static T* Current() { return static_cast<T*>(Current_); }

protected:
    // Kept as the base: while it is being made, the service is not yet a T.
    TService() { Current_ = this; }
    virtual ~TService()
    {
        if (Current_ == this)
            Current_ = nullptr;
    }
    TService(const TService&) = delete;
    TService& operator=(const TService&) = delete;

private:
    static inline TService* Current_ = nullptr;
};

// A public field that tells its owner when it takes a different value, as a
// property with a setter does: users read and assign it as the plain value,
// and the owner learns of each change.
template <class T>
class TWatched {
public:
    TWatched(T Initial, TEvent<void()> Changed) : Value_(std::move(Initial)), Changed_(std::move(Changed)) { }
    TWatched(const TWatched&) = delete;

    operator const T&() const { return Value_; }
    TWatched& operator=(const T& Value)
    {
        if (!(Value_ == Value)) {
            Value_ = Value;
            Changed_();
        }
        return *this;
    }
    TWatched& operator=(const TWatched& Other) { return *this = Other.Value_; }

private:
    T Value_;
    TEvent<void()> Changed_;
};

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Bounds(int Left, int Top, int Width, int Height)
{
    return { Left, Top, Left + Width, Top + Height };
}

// A component owns the components created with it as owner and destroys them
// when it is destroyed. An owner may bind fields to component names; when a
// component of that name is freed, the field is cleared.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return Owner_; }
    const std::string& Name() const { return Name_; }
    void SetName(const std::string& Value) { Name_ = Value; }
    std::int32_t Tag() const { return Tag_; }
    void SetTag(std::int32_t Value) { Tag_ = Value; }

    int ComponentCount() const { return static_cast<int>(Components_.size()); }
    TComponent* Components(int Index) const { return Components_.at(Index); }
    TComponent* FindComponent(const std::string& Name) const;

    // Binds Field to the owned component called Name: AssignField sets it,
    // and freeing that component clears it.
    template <class T>
    void BindField(const std::string& Name, T*& Field)
    {
        Fields_.push_back({ Name,
            [&Field](TComponent* C) {
                auto* Typed = dynamic_cast<T*>(C);
                if (C && !Typed)
                    return false;
                Field = Typed;
                return true;
            },
            [&Field] { return Field != nullptr; } });
    }
    // As BindField, for a component that a layout read into this one must make.
    template <class T>
    void RequireField(const std::string& Name, T*& Field)
    {
        BindField(Name, Field);
        Fields_.back().Required = true;
    }
    bool HasField(const std::string& Name) const;
    // The required fields that hold no component, in the order they were bound.
    std::vector<std::string> MissingFields() const;
    // False when no field has that name or the component is of another type.
    bool AssignField(const std::string& Name, TComponent* Component);

protected:
    void DestroyComponents();

private:
    struct TFieldBinding {
        std::string Name;
        std::function<bool(TComponent*)> Assign;
        std::function<bool()> Holds;
        bool Required = false;
    };

    void InsertComponent(TComponent* C);
    void RemoveComponent(TComponent* C);

    TComponent* Owner_ = nullptr;
    std::string Name_;
    std::int32_t Tag_ = 0;
    std::vector<TComponent*> Components_;
    std::vector<TFieldBinding> Fields_;
};

class TStrings {
public:
    int Count() const { return static_cast<int>(Lines_.size()); }
    const std::string& operator[](int Index) const { return Lines_.at(Index); }
    void Add(const std::string& Line) { Lines_.push_back(Line); }
    void Clear() { Lines_.clear(); }
    std::string Text() const;
    const std::vector<std::string>& Lines() const { return Lines_; }

private:
    std::vector<std::string> Lines_;
};
