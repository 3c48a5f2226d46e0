#pragma once

#include <QSettings>
#include <memory>

// A run with PLUMLET_DATA_DIR in the environment (even empty) is a preview: it keeps its
// settings apart from the user's own.
bool isPreviewMode();

// The settings store of this run: the "Plumlet.Preview" suite in preview mode, else the
// user's standard settings.
std::unique_ptr<QSettings> openAppSettings();
