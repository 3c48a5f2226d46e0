/*
 * Holds the menu bar as constant data: four arrays of entries, and an array of sections whose
 * spans point into them. AppMenu::rebuild walks what menuTable() gives, looks the titles up with
 * tr() and passes each command on as an int for AppMenu::trigger to switch on.
 */
#include "menu/MenuTable.h"

#include <array>

namespace {

// Fields are positional, so "Open at Login" spells out false for separatorBefore to reach
// checkable.
constexpr std::array applicationEntries{
    MenuEntry{"关于 tuvelle", MenuCommand::about, ""},
    // The app's own settings, a group between About and Hide.
    MenuEntry{"同步…", MenuCommand::sync, "", true},
    MenuEntry{"登录时打开", MenuCommand::openAtLogin, "", false, true},
    MenuEntry{"隐藏 tuvelle", MenuCommand::hide, "Ctrl+H", true},
    MenuEntry{"退出 tuvelle", MenuCommand::quit, "Ctrl+Q"},
};

constexpr std::array fileEntries{
    MenuEntry{"新建待办", MenuCommand::newNote, "Ctrl+N"},
    MenuEntry{"关闭窗口", MenuCommand::closeWindow, "Ctrl+W"},
};

constexpr std::array editEntries{
    MenuEntry{"撤销", MenuCommand::undo, "Ctrl+Z"},
    MenuEntry{"重做", MenuCommand::redo, "Ctrl+Shift+Z"},
    MenuEntry{"剪切", MenuCommand::cut, "Ctrl+X"},
    MenuEntry{"复制", MenuCommand::copy, "Ctrl+C"},
    MenuEntry{"粘贴", MenuCommand::paste, "Ctrl+V"},
    MenuEntry{"全选", MenuCommand::selectAll, "Ctrl+A"},
};

constexpr std::array windowEntries{
    MenuEntry{"便签", MenuCommand::home, "Ctrl+1"},
    MenuEntry{"历史", MenuCommand::history, "Ctrl+2"},
    MenuEntry{"显示便签窗口", MenuCommand::showWindow, ""},
    MenuEntry{"最小化", MenuCommand::minimize, "Ctrl+M"},
};

// The spans own nothing: the arrays they view need static storage.
constexpr std::array sections{
    MenuSection{"tuvelle", false, applicationEntries},
    MenuSection{"文件", true, fileEntries},
    MenuSection{"编辑", true, editEntries},
    MenuSection{"窗口", true, windowEntries},
};

} // namespace

std::span<const MenuSection> menuTable()
{
    return sections;
}
