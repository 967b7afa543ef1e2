// The program's start-up and shut-down.
#include <memory>

#include "app/CommandLine.h"
#include "common/IniFiles.h"
#include "common/LogFile.h"
#include "common/SingleInstance.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/ModalDialogs.h"
#include "forms/main/Application.h"
#include "forms/main/LoginFrm.h"
#include "forms/main/MainFrm.h"
#include "operations/FrameManagerClasses.h"
#include "storage/MainDM.h"
#include "storage/Schema.h"

namespace {

// Start-up failures reach the user in the error box; the process then ends with this code.
constexpr int StartupFailed = 1;

// The manager of the run: opens the database and loads users, configuration and captions.
std::unique_ptr<TFrameManager> StartManager(TMainDataModule& ADataModule) {
  CreateDatabaseIfFirstStart();
  auto manager = std::make_unique<TFrameManager>(ADataModule);
  FrameManager = manager.get();
  manager->InitialInstance();
  return manager;
}

}  // namespace

int main(int argc, char** argv) {
  const TCommandLine commandLine = ParseCommandLine(argc, argv);
  if (commandLine.ExitCode) return *commandLine.ExitCode;
  if (!commandLine.DataFolder.isEmpty()) SetDBFolderOverride(commandLine.DataFolder);

  TApplication application(argc, argv);
  InstallLogFile();
  TSingleInstance& guard = CheckSingleInstance();

  auto dataModule = std::make_unique<TMainDataModule>();
  MainDataModule = dataModule.get();
  std::unique_ptr<TFrameManager> manager;
  try {
    manager = StartManager(*dataModule);
  } catch (const std::exception& e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
    return StartupFailed;
  }

  auto login = std::make_unique<TLoginForm>();
  try {
    ExecModal(*login);
  } catch (const std::exception&) {
    // A failed login is decided below by the missing user alone.
  }

  if (FrameManager && !FrameManager->GetSysUser().ID.isEmpty()) {
    login.reset();
    // Made after the login: a server desk reads the camp's captions and settings only then.
    std::unique_ptr<TMainForm> mainForm;
    try {
      mainForm = std::make_unique<TMainForm>();
    } catch (const std::exception& e) {
      ShowErrorBox(QString::fromUtf8(e.what()));
      return StartupFailed;
    }
    QObject::connect(&guard, &TSingleInstance::RaiseRequested, mainForm.get(),
                     &TMainForm::BringToFront);
    // Closing the window frees the manager, which closes the database, before the pages go.
    QObject::connect(mainForm.get(), &TMainForm::ShuttingDown, [&manager] { manager.reset(); });
    mainForm->showMaximized();
    // The keys of the ribbon must work at once, also where no window manager hands the focus
    // from the closed login to the new window.
    mainForm->activateWindow();
    const int result = application.exec();
    mainForm.reset();
    MainDataModule = nullptr;
    return result;
  }

  // No login: everything goes, the manager before the data module it works on.
  login.reset();
  manager.reset();
  MainDataModule = nullptr;
  dataModule.reset();
  return 0;
}
