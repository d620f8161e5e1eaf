/*
 * Checks the popup notification, whose view waits inactive until Show, rises from -100 to 0,
 * drifts on upwards and deactivates itself after 1.75 s. While one is playing, a new request
 * replaces the text without restarting the motion, and Hide does not cut it short.
 */
#include <gtest/gtest.h>

#include "game/ui/PopupNotify/PopupNotifyController.h"
#include "tests/game/ui/ScreenTestWorld.h"

using namespace Velqor;

namespace {

class PopupNotifyControllerTest : public Testing::ScreenTestWorld {
protected:
    PopupNotifyControllerTest() { popup = menu->Create<PopupNotifyController>(); }
    PopupNotifyView& View() { return *popup->View(); }
    bool Active() { return View().GetGameObject().ActiveSelf(); }
    float ContainerY() { return View().container->GetTransform().LocalPosition().y; }

    std::shared_ptr<PopupNotifyController> popup;
};

TEST_F(PopupNotifyControllerTest, ANotificationRisesRestsDriftsAndHidesAfterOnePointSevenFiveSeconds) {
    ASSERT_NE(popup->View(), nullptr);
    EXPECT_FALSE(Active());
    popup->SetDescription("Oops!").Show();
    EXPECT_TRUE(Active());
    EXPECT_FLOAT_EQ(ContainerY(), -100.0f);
    EXPECT_EQ(View().description->Text(), "Oops!");
    // The checks bracket the end at 1.75 s: 90 frames reach 1.5 s, 12 more reach 1.7 s with the
    // view still active, and 6 more reach 1.8 s, when it is gone.
    Seconds(1.5f);
    EXPECT_NEAR(ContainerY(), 0.0f, 1.0f);
    EXPECT_NEAR(View().container->Alpha(), 1.0f, 1e-4f);
    Seconds(0.2f);
    EXPECT_GT(ContainerY(), 5.0f);
    EXPECT_TRUE(Active());
    Seconds(0.1f);
    EXPECT_FALSE(Active());
    EXPECT_FALSE(View().IsAnimate());
}

TEST_F(PopupNotifyControllerTest, ASecondRequestWhilePlayingOnlyChangesTheText) {
    popup->SetDescription("Awesome!").Show();
    Seconds(0.5f);
    const float y = ContainerY();
    popup->SetDescription("Sweet!").Show();
    EXPECT_EQ(View().description->Text(), "Sweet!");
    EXPECT_GE(ContainerY(), y);  // not restarted from -100
    // This reaches 1.6 s and the next step 1.9 s. A restart at 0.5 s would have kept the view
    // active until 2.25 s.
    Seconds(1.1f);
    EXPECT_TRUE(Active());  // the first notification's 1.75 s are not over
    Seconds(0.3f);
    EXPECT_FALSE(Active());
}

TEST_F(PopupNotifyControllerTest, AfterCompletionTheNextShowStartsFromTheBottomAndHideNeverShortens) {
    popup->SetDescription("One").Show();
    popup->Hide();
    Seconds(1.0f);
    EXPECT_TRUE(Active());
    Seconds(1.0f);
    EXPECT_FALSE(Active());
    popup->SetDescription("Two").Show();
    EXPECT_FLOAT_EQ(ContainerY(), -100.0f);
    EXPECT_TRUE(View().IsAnimate());
}

TEST_F(PopupNotifyControllerTest, AViewWithoutItsContainerShowsNothingAndDoesNotLockUp) {
    View().container.Reset();
    popup->SetDescription("Lost").Show();
    // A Show during an animation just changes the text, so a flag left set here, with no animation
    // to end it, would block later notifications.
    EXPECT_FALSE(View().IsAnimate());
    Seconds(2.0f);
}

TEST_F(PopupNotifyControllerTest, RemovalUnsubscribesAndDestroysTheView) {
    // The reference turns false once the view is destroyed, where a plain pointer would dangle.
    Engine::ObjectRef<PopupNotifyView> view(popup->View());
    popup->SetDescription("Bye").Show();
    menu->DestroyController<PopupNotifyController>();
    EXPECT_EQ(popup->View(), nullptr);
    Seconds(2.0f);  // its completion would have called into the controller
    EXPECT_FALSE(view);
}

} // namespace
