// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/windows/windows_system.h"

#include "core/windows/action_block.h"

namespace {

class WindowsSystem : public WindowSystem {
public:
    // A tool window has no taskbar button of its own.
    Qt::WindowType splashType() const override { return Qt::Tool; }

    // Windows gives no activation to a window disabled natively, and Qt
    // would show it restored instead of maximised to show it without
    // activating it.
    void showWithoutActivation(QWidget*) override {}

    std::unique_ptr<WindowActionBlock> blockActions(QWidget* window) override
    {
        return windowsActionBlock(window);
    }
};

} // namespace

std::unique_ptr<WindowSystem> windowsWindowSystem()
{
    return std::make_unique<WindowsSystem>();
}
