[Setup]
AppName=Tavrix Demo
AppVerName=Tavrix Demo 1.5
AppVersion=1.5
AppPublisher=Tavrix Project
AppPublisherURL=https://example.org/tavrix
DefaultDirName={pf}\Tavrix Demo
DefaultGroupName=Tavrix Demo
OutputBaseFilename=demo
Compression=lzma2
SolidCompression=yes
PrivilegesRequired=admin

[Languages]
Name: "en"; MessagesFile: "embedded\English.isl"
Name: "ru"; MessagesFile: "embedded\Russian.isl"

[CustomMessages]
en.LaunchProgram=Launch Tavrix Demo
en.Greeting=Welcome to the Tavrix Demo setup
en.ShortName=Demo
ru.LaunchProgram=Запустить Tavrix Demo
ru.Greeting=Добро пожаловать в установку Tavrix Demo
ru.ShortName=Демо

[Files]
Source: "{app}\DemoApp.exe"; DestDir: "{app}"; Flags: ignoreversion
Source: "{app}\readme_en.txt"; DestDir: "{app}"; DestName: "readme.txt"; Languages: en; Flags: isreadme
Source: "{app}\readme_ru.txt"; DestDir: "{app}"; DestName: "readme.txt"; Languages: ru; Flags: isreadme
Source: "{app}\license.txt"; DestDir: "{app}"
Source: "{app}\docs\license.txt"; DestDir: "{app}\docs"
Source: "{app}\docs\manual.txt"; DestDir: "{app}\docs"; Languages: en ru
Source: "{app}\config.ini"; DestDir: "{app}"; Flags: onlyifdoesntexist
Source: "{sys}\demohelper.dll"; DestDir: "{sys}"; Check: IsWin64; Flags: 64bit sharedfile
Source: "{tmp}\setuphelper.dll"; DestDir: "{tmp}"; Flags: dontcopy
Source: "{cf}\TavrixDemo\shared.dat"; DestDir: "{cf}\TavrixDemo"; Check: NeedsSharedData

[Icons]
Name: "{group}\Tavrix Demo"; Filename: "{app}\DemoApp.exe"

[Registry]
Root: HKCU; Subkey: "Software\Tavrix Demo"; Flags: uninsdeletekeyifempty
Root: HKCU; Subkey: "Software\Tavrix Demo\Empty"; ValueType: none; Flags: uninsdeletekey
Root: HKCU; Subkey: "Software\Tavrix Demo"; ValueType: string; ValueName: "InstallPath"; ValueData: "{app}"; Flags: uninsdeletevalue
Root: HKLM; Subkey: "Software\Tavrix Demo\Settings"; ValueType: expandsz; ValueName: "DataDir"; ValueData: "%APPDATA%\Tavrix Demo"
Root: HKLM; Subkey: "Software\Tavrix Demo\Settings"; ValueType: multisz; ValueName: "Plugins"; ValueData: "first{break}second{break}third"
Root: HKLM; Subkey: "Software\Tavrix Demo\Settings"; ValueType: dword; ValueName: "Width"; ValueData: "$00000320"
Root: HKLM; Subkey: "Software\Tavrix Demo\Settings"; ValueType: qword; ValueName: "InstallTime"; ValueData: "130722624000000000"
Root: HKLM; Subkey: "Software\Tavrix Demo\Settings"; ValueType: binary; ValueName: "Magic"; ValueData: "54 61 76 72 69 78 00 ff"
Root: HKCR; Subkey: ".tvxdemo"; ValueType: string; ValueName: ""; ValueData: "TavrixDemo.Document"; Languages: en

[INI]
Filename: "{app}\config.ini"; Section: "General"; Key: "Language"; String: "{language}"
Filename: "{app}\config.ini"; Section: "General"; Key: "InstallDir"; String: "{app}"; Flags: createkeyifdoesntexist
Filename: "{app}\config.ini"; Section: "Window"; Key: "Width"; String: "800"
Filename: "{app}\config.ini"; Section: "Window"; Key: "Greeting"; String: "{cm:Greeting}"
Filename: "{win}\tavrixdemo.ini"; Section: "Paths"; Key: "Home"; String: "{app}"; Flags: uninsdeleteentry
Filename: "{win}\tavrixdemo.ini"; Section: "Obsolete"; Flags: uninsdeletesection

[Run]
Filename: "{app}\DemoApp.exe"; Description: "{cm:LaunchProgram}"; Flags: postinstall nowait skipifsilent
