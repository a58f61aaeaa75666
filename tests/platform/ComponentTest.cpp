/*
 * Checks how components own each other, how a holder's named field follows the component put in
 * it, and how events call their handlers. Probes count their own destruction through a counter
 * each test passes in, so a test can see what a delete took along. The field tests go through the
 * name bound in the holder's constructor.
 */
#include "platform/Classes.h"

#include <gtest/gtest.h>

namespace {

class TProbe : public TComponent {
public:
    TProbe(TComponent* AOwner, int* Destroyed) : TComponent(AOwner), Destroyed_(Destroyed) { }
    ~TProbe() override { ++*Destroyed_; }

private:
    int* Destroyed_;
};

class TOtherKind : public TComponent {
public:
    using TComponent::TComponent;
};

class THolder : public TComponent {
public:
    THolder() : TComponent(nullptr) { BindField("Probe1", Probe1); }
    TProbe* Probe1 = nullptr;
};

} // namespace

TEST(Component, OwnerDestroysWhatItOwnsAndOnlyThat)
{
    // Declared before Outside, because that probe's destructor still writes to the counter when
    // the test ends.
    int Destroyed = 0;
    auto* Owner = new TComponent(nullptr);
    auto* A = new TProbe(Owner, &Destroyed);
    new TProbe(A, &Destroyed);
    TProbe Outside(nullptr, &Destroyed);
    EXPECT_EQ(Owner->ComponentCount(), 1);
    EXPECT_EQ(A->Owner(), Owner);
    delete Owner;
    // A and the probe A owns make 2: deleting Owner reaches down through A, while Outside, with no
    // owner, is still alive here.
    EXPECT_EQ(Destroyed, 2);
}

TEST(Component, FreedComponentLeavesItsOwnerAndClearsTheFieldOfItsName)
{
    int Destroyed = 0;
    THolder Holder;
    auto* P = new TProbe(&Holder, &Destroyed);
    P->SetName("Probe1");
    ASSERT_TRUE(Holder.AssignField("Probe1", P));
    EXPECT_EQ(Holder.Probe1, P);
    EXPECT_EQ(Holder.FindComponent("Probe1"), P);

    delete P;
    EXPECT_EQ(Holder.Probe1, nullptr);
    EXPECT_EQ(Holder.ComponentCount(), 0);
    EXPECT_EQ(Holder.FindComponent("Probe1"), nullptr);
}

TEST(Component, FieldRefusesAComponentOfAnotherTypeOrUnknownName)
{
    THolder Holder;
    TOtherKind Other(nullptr);
    // Other is a component but no TProbe, so the refusal comes from its type alone, as the name is
    // a known one.
    EXPECT_FALSE(Holder.AssignField("Probe1", &Other));
    EXPECT_EQ(Holder.Probe1, nullptr);
    EXPECT_FALSE(Holder.AssignField("Nothing", &Other));
    EXPECT_TRUE(Holder.HasField("Probe1"));
    EXPECT_FALSE(Holder.HasField("Nothing"));
}

TEST(Component, EventWithoutHandlerIsSkippedAndBoundEventCallsItsObject)
{
    struct TTarget {
        TObject* Seen = nullptr;
        void Handler(TObject* Sender) { Seen = Sender; }
    } Target;
    TNotifyEvent Empty;
    TObject Sender;
    Empty(&Sender);
    EXPECT_FALSE(Empty);

    TNotifyEvent Bound(&Target, &TTarget::Handler);
    EXPECT_TRUE(Bound);
    Bound(&Sender);
    EXPECT_EQ(Target.Seen, &Sender);
}

TEST(Component, ClassNameIsTheBareName)
{
    TOtherKind Other(nullptr);
    EXPECT_EQ(Other.ClassName(), "TOtherKind");
}
