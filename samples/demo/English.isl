; Messages of the English language, as kept inside the demo installer.

[LangOptions]
LanguageName=English
LanguageID=$0409
LanguageCodePage=0

[Messages]
SetupAppTitle=Setup
SetupWindowTitle=Setup - %1
ButtonNext=&Next >
ButtonCancel=Cancel
ButtonFinish=&Finish
WelcomeLabel1=Welcome to the [name] Setup Wizard
