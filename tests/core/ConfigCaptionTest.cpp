/*
 * Checks how settings and captions travel between the tables SysConfig and SysCaption and the
 * manager's memory. SetUp only creates the database; rows a test needs are inserted before the
 * manager starts, because it reads them then. A setter changes memory alone, and
 * UpdateSysConfigBySection writes one section to the table, while FStatements records the SQL for
 * comparison. Reads are answered from memory, tell upper from lower case and fall back on the
 * caller's default.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "records/LookupDSClasses.h"

class ConfigCaption : public TCampFixture {
 protected:
  void SetUp() override { CreateDb(); }
  // Stores one caption row. QuotedStr adds the quotes around the value, which is why %3 stands
  // bare; section and name are inserted as they are and must not contain a quote.
  void Caption(const char* ASection, const char* AName, const QString& AValue, int ALang = 1) {
    Exec(QStringLiteral("Insert Into SysCaption(SectionName, CaptionName, Value, LangIndex) "
                        "Values('%1', '%2', %3, %4)")
             .arg(QString::fromUtf8(ASection), QString::fromUtf8(AName), QuotedStr(AValue))
             .arg(ALang));
  }
};

TEST_F(ConfigCaption, SetThenUpdateInsertsOnceThenUpdates) {
  StartManager();
  // The value combines a character outside ASCII with a quote, so both encoding and quoting are
  // put to the test.
  FManager->SetConfigStr(QStringLiteral("Config"), QStringLiteral("CurrencyMask"),
                         QStringLiteral("€'"));
  EXPECT_EQ(FManager->CurrencySymbol(), QStringLiteral("€'"));
  // The new value can already be read, but no row exists until the section is saved.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From SysConfig ")), 0);
  FManager->UpdateSysConfigBySection(QStringLiteral("Config"));
  // Saving looks for the row first and inserts it when there is none, which makes two statements
  // for one setting.
  ASSERT_EQ(FStatements.size(), 2);
  EXPECT_EQ(FStatements.at(0), QStringLiteral("Select ID From SysConfig Where [Section] = 'Config' "
                                              "And Ident = 'CurrencyMask' "));
  // The ID in braces is generated, so only the text before and after it can be compared. The quote
  // in the value is doubled for SQL.
  EXPECT_TRUE(FStatements.at(1).startsWith(
      QStringLiteral("Insert Into SysConfig(ID, [Section], Ident, [Value]) Values('{")));
  EXPECT_TRUE(FStatements.at(1).endsWith(QStringLiteral("}', 'Config', 'CurrencyMask', '€''') ")));
  FStatements.clear();
  FManager->SetConfigInt(QStringLiteral("Config"), QStringLiteral("LangIndex"), 2);
  // This section is not saved in this test, so the flag lives in memory only.
  FManager->SetConfigBool(QStringLiteral("Other"), QStringLiteral("Flag"), true);
  FManager->UpdateSysConfigBySection(QStringLiteral("Config"));
  EXPECT_TRUE(
      FStatements.contains(QStringLiteral("Update SysConfig Set [Value] = '€''' Where [Section] = "
                                          "'Config' And Ident = 'CurrencyMask' ")));
  // The rows are CurrencyMask, updated in place, and LangIndex; nothing was written for the other
  // section.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From SysConfig ")), 2);
  // A section differing only in case finds nothing in memory.
  FStatements.clear();
  FManager->UpdateSysConfigBySection(QStringLiteral("other"));
  EXPECT_TRUE(FStatements.isEmpty());

  // A new manager knows only what was stored: the two saved values come back, and the flag falls
  // back to its default.
  StopManager();
  StartManager();
  EXPECT_EQ(FManager->CurrencySymbol(), QStringLiteral("€'"));
  EXPECT_EQ(FManager->GetConfigInt(QStringLiteral("Config"), QStringLiteral("LangIndex"), 1), 2);
  EXPECT_FALSE(FManager->GetConfigBool(QStringLiteral("Other"), QStringLiteral("Flag"), false));
}

TEST_F(ConfigCaption, TypedReadsAndDefaults) {
  Exec(
      QStringLiteral("Insert Into SysConfig(ID, [Section], Ident, [Value]) Values('a', 'S', "
                     "'Int', 'x12'), ('b', 'S', 'Bool', '1'), ('c', 'S', 'Zero', '0')"));
  StartManager();
  // The default is for a missing entry only. A stored text that is not a number, here 'x12', reads
  // as 0 and not as 5.
  EXPECT_EQ(FManager->GetConfigInt(QStringLiteral("S"), QStringLiteral("Int"), 5), 0);
  EXPECT_EQ(FManager->GetConfigInt(QStringLiteral("S"), QStringLiteral("Missing"), 5), 5);
  EXPECT_TRUE(FManager->GetConfigBool(QStringLiteral("S"), QStringLiteral("Bool"), false));
  EXPECT_FALSE(FManager->GetConfigBool(QStringLiteral("S"), QStringLiteral("Zero"), true));
  // Section 's' is not section 'S', so the entry counts as missing.
  EXPECT_EQ(FManager->GetConfigStr(QStringLiteral("s"), QStringLiteral("Int"), QStringLiteral("d")),
            QStringLiteral("d"));
  EXPECT_EQ(FManager->CurrencySymbol(), QStringLiteral("$"));
}

TEST_F(ConfigCaption, CaptionsOfTheConfiguredLanguage) {
  // No language is configured yet, so language 1 is used and this row for language 2 must not show
  // up.
  Caption("LoginForm", "btnOK", QStringLiteral("&Anmelden"), 2);
  Caption("LoginForm", "btnOK", QStringLiteral("&Log in"), 1);
  Caption("LoginForm", "lblNote", QString(), 1);
  Caption("LoginForm", "Dup", QStringLiteral("first"), 1);
  Caption("LoginForm", "Dup", QStringLiteral("second"), 1);
  Caption("Lookup", "Nationality", QStringLiteral("Citizenship"), 1);
  StartManager();
  EXPECT_EQ(FManager->GetCaption(QStringLiteral("LoginForm"), QStringLiteral("btnOK"),
                                 QStringLiteral("OK")),
            QStringLiteral("&Log in"));
  EXPECT_EQ(FManager->GetCaption(QStringLiteral("loginform"), QStringLiteral("btnOK"),
                                 QStringLiteral("OK")),
            QStringLiteral("OK"));
  // A caption stored as empty is still a caption: it comes back empty and the default is not used.
  EXPECT_EQ(FManager->GetCaption(QStringLiteral("LoginForm"), QStringLiteral("lblNote"),
                                 QStringLiteral("Note")),
            QString());
  // Of two rows with the same name the one inserted later wins, as long as the section holds few
  // captions.
  EXPECT_EQ(FManager->GetCaption(QStringLiteral("LoginForm"), QStringLiteral("Dup"), {}),
            QStringLiteral("second"));
  // A caption from the Lookup section replaces both the caption and the name of the type; a type
  // without a row keeps its built-in text.
  EXPECT_EQ(FManager->GetLookupTypeCaption(ltNationality).Caption, QStringLiteral("Citizenship"));
  EXPECT_EQ(FManager->GetLookupTypeCaption(ltNationality).Name, QStringLiteral("Citizenship"));
  EXPECT_EQ(FManager->GetLookupTypeCaption(ltLodgerType).Caption, QStringLiteral("Lodger Type"));

  // A language value that is not a number asks for language 0.
  Exec(
      QStringLiteral("Insert Into SysConfig(ID, [Section], Ident, [Value]) Values('l', "
                     "'Config', 'LangIndex', 'two')"));
  StopManager();
  FDataModule = NewDataModule();
  // The hook is set before InitialInstance, so the caption query that runs during start-up is
  // recorded too.
  FDataModule->OnStatement = [this](const QString& ASQL) { FStatements += ASQL; };
  FManager = std::make_unique<TFrameManager>(*FDataModule);
  FManager->InitialInstance();
  EXPECT_TRUE(FStatements.contains(QStringLiteral(
      "Select SectionName, CaptionName, Value From SysCaption Where LangIndex = 0 ")));
  // No caption was stored for language 0, so the default is returned.
  EXPECT_EQ(FManager->GetCaption(QStringLiteral("LoginForm"), QStringLiteral("btnOK"),
                                 QStringLiteral("OK")),
            QStringLiteral("OK"));
}

// Pins down a side effect of how captions are held in memory: with forty more entries in the
// section the first of two equal names is found, where the small section above gave the second.
TEST_F(ConfigCaption, DuplicateCaptionReversesWhenTheDictionaryGrows) {
  Caption("F", "Dup", QStringLiteral("first"));
  Caption("F", "Dup", QStringLiteral("second"));
  QStringList rows;
  for (int i = 0; i < 40; ++i) rows += QStringLiteral("('F', '%1', 'x', 1)").arg(i);
  Exec(
      QStringLiteral("Insert Into SysCaption(SectionName, CaptionName, Value, LangIndex) Values ") +
      rows.join(u','));
  StartManager();
  EXPECT_EQ(FManager->GetCaption(QStringLiteral("F"), QStringLiteral("Dup"), {}),
            QStringLiteral("first"));
}

TEST_F(ConfigCaption, UnreadableCaptionTableStopsStartUp) {
  Exec(QStringLiteral("Drop Table SysCaption"));
  // Without captions the manager does not start, whereas a missing configuration table can be
  // survived, as the next test shows.
  EXPECT_THROW(StartManager(), EDatabaseError);
}

TEST_F(ConfigCaption, UnreadableConfigurationGivesDefaults) {
  Exec(QStringLiteral("Drop Table SysConfig"));
  // A server camp is checked for every table as it opens.
  if (OnServer()) {
    // On a server the missing table is already an error at start-up, so the defaults below are
    // checked only for a camp that is not on one.
    EXPECT_THROW(StartManager(), EDatabaseError);
    return;
  }
  StartManager();
  EXPECT_EQ(FManager->CurrencySymbol(), QStringLiteral("$"));
}
