#pragma once

// Makes the project storage show its alerts as the program's modal message
// panels (installed once at start-up).
void StorageAlertPanel_install();
