#pragma once

// Opens the help page that ships with the program in the system's web browser.
void OpenHelp();
