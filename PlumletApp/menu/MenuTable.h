#pragma once

#include <span>

// What a menu item does. The application menu's, then the app's own commands (`newNote` to
// `closeWindow`); the rest are the standard actions of the window system and of the focused
// text field.
enum class MenuCommand {
    about, sync, openAtLogin, hide, quit,
    newNote, closeWindow,
    undo, redo, cut, copy, paste, selectAll,
    home, history, showWindow, minimize,
};

struct MenuEntry {
    const char *titleKey;   // catalogue key, looked up in the display language
    MenuCommand command;
    const char *shortcut;   // portable key sequence text, empty for none
    bool separatorBefore = false;
    bool checkable = false; // an on/off setting shown with a check mark
};

struct MenuSection {
    const char *title;      // catalogue key, or the plain name when `translated` is false
    bool translated;
    std::span<const MenuEntry> entries;
};

// The menu bar in order: the application menu, File, Edit, Window.
std::span<const MenuSection> menuTable();
