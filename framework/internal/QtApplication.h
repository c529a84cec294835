#pragma once
// Makes sure the process has its Qt application object, which fonts, images and the
// clipboard need. Headless processes get the off-screen platform.

void EnsureQtApplication();
