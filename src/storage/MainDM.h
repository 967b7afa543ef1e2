#pragma once

#include <functional>
#include <memory>

#include "common/DataSet.h"
#include "storage/DbEngine.h"

// Owns the connection and the one query through which every statement runs.
class TMainDataModule {
 public:
  // Without an engine, "Install.ini" chooses it and its data source at InitialInstance.
  explicit TMainDataModule(std::unique_ptr<TDbEngine> AEngine = nullptr,
                           const QString& ADataSource = {});
  ~TMainDataModule();

  // Connects to the data folder's database; false (error swallowed, logged) when it fails. A
  // server desk whose settings name no user connects later, at ConnectAs.
  bool InitialInstance();
  bool ConnectsAtLogin() const;
  // On a server: opens the session as ARole with APassword (ELoginRefused when the server
  // refuses them, EDatabaseError for any other reason). Nothing on a SQLite file.
  void ConnectAs(const QString& ARole, const QString& APassword);
  bool DestroyInstance();

  // The query is left on its first row with an exact record count.
  void OpenQuery(TDataSet& AQuery, const QString& ASQL);
  void ExecQuery(TDataSet& AQuery, const QString& ASQL);

  TDbEngine& MainConnection() { return *FMainConnection; }
  // A module of its own on a second connection to the same camp, as the same login; it connects
  // at its InitialInstance.
  std::unique_ptr<TMainDataModule> NewSibling() const {
    return std::make_unique<TMainDataModule>(FMainConnection->NewSibling(), FDataSource);
  }
  // From any thread: stops the statement running on the connection (it raises).
  void InterruptQuery() {
    if (FMainConnection) FMainConnection->Interrupt();
  }
  TDataSet MainQuery;
  // Why the last connect failed, for the start-up log.
  QString ConnectError() const { return FConnectError; }

  // Sees every statement as sent, before it runs (tests read the wire format through it).
  std::function<void(const QString& ASQL)> OnStatement;

 private:
  // Connects and checks the database is one a desk may work on; raises with the reason.
  void Open();
  void Send(const QString& ASQL);
  std::unique_ptr<TDbEngine> FMainConnection;
  QString FDataSource;
  QString FConnectError;
};

extern TMainDataModule* MainDataModule;
