// First: Xlib's macros (None, Bool, ...) would break gtest's headers.
#include <gtest/gtest.h>

#include "kit/LocalTreeQueries.h"

#include <dlfcn.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/XErrorLog.h"

namespace
{
/** A window of JUCE's connection inside a parent of its own, as JUCE's editor window sits in a
    host's (or window manager's) window. */
struct TreeOnJucesConnection
{
    ::Display* display = juce::XWindowSystem::getInstance()->getDisplay();
    ::Window parent = 0, child = 0;

    TreeOnJucesConnection()
    {
        parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 100, 100, 0, 0, 0);
        child = XCreateSimpleWindow (display, parent, 0, 0, 50, 50, 0, 0, 0);
        XSync (display, False);
    }

    // Through JUCE's own table of X functions, as JUCE's window code asks.
    Status query (::Window w, ::Window& root, ::Window& up, std::vector<::Window>& children)
    {
        ::Window* list = nullptr;
        unsigned int count = 0;
        const auto status = juce::X11Symbols::getInstance()->xQueryTree (display, w, &root, &up, &list, &count);
        children.assign (list, list + count);
        if (list != nullptr)
            XFree (list);
        return status;
    }
};
} // namespace

TEST (LocalTreeQueries, AnswerAsXQueryTreeDoes)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    kelvo::hostwindows::answerTreeQueriesLocally();
    TreeOnJucesConnection tree;
    ::Window root = 0, up = 0;
    std::vector<::Window> children;

    ASSERT_NE (tree.query (tree.parent, root, up, children), 0);
    EXPECT_EQ (up, root) << "the parent is a top-level window";
    EXPECT_EQ (children, std::vector<::Window> { tree.child });

    ASSERT_NE (tree.query (tree.child, root, up, children), 0);
    EXPECT_EQ (up, tree.parent);
    EXPECT_TRUE (children.empty());

    XDestroyWindow (tree.display, tree.parent);
}

TEST (LocalTreeQueries, AWindowThatIsGoneFailsWithoutAnXError)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    // What a window manager does while JUCE walks up from its window: the frame goes. The query
    // must fail quietly; an X error would reach the process's handler (which fails this test, as
    // it ends a GTK host).
    kelvo::hostwindows::answerTreeQueriesLocally();
    TreeOnJucesConnection tree;
    XDestroyWindow (tree.display, tree.parent);
    XSync (tree.display, False);

    ::Window root = 0, up = 0;
    std::vector<::Window> children;
    EXPECT_EQ (tree.query (tree.child, root, up, children), 0);
    EXPECT_EQ (tree.query (tree.parent, root, up, children), 0);
    XSync (tree.display, False);
    EXPECT_TRUE (xerrorlog::takeUnexpected().empty()) << "the query raised an X error";
}

// Debian ships libX11-xcb as a package of its own; where it is missing, JUCE's own XQueryTree
// stays. The headless tests run this with that library hidden.
TEST (LocalTreeQueries, WithoutLibX11XcbJucesOwnQueryStays)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";
    if (auto* library = dlopen ("libX11-xcb.so.1", RTLD_NOW | RTLD_LOCAL))
    {
        dlclose (library);
        GTEST_SKIP() << "libX11-xcb is in reach (the test kit-without-libx11-xcb hides it)";
    }

    juce::XWindowSystem::getInstance();
    const auto jucesOwn = juce::X11Symbols::getInstance()->xQueryTree;
    kelvo::hostwindows::answerTreeQueriesLocally();
    EXPECT_EQ (juce::X11Symbols::getInstance()->xQueryTree, jucesOwn);

    TreeOnJucesConnection tree;
    ::Window root = 0, up = 0;
    std::vector<::Window> children;
    ASSERT_NE (tree.query (tree.parent, root, up, children), 0);
    EXPECT_EQ (children, std::vector<::Window> { tree.child });
    XDestroyWindow (tree.display, tree.parent);
}
