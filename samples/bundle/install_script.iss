[Setup]
AppName=Tavrix Bundle Sample
AppVerName=Tavrix Bundle Sample 1.0
DefaultDirName={pf}\Tavrix Bundle

[Files]
Source: "{app}\readme.txt"; DestDir: "{app}"
Source: "{app}\setups\tool-setup.exe"; DestDir: "{tmp}"; Flags: deleteafterinstall
Source: "{app}\setups\data-0.bin"; DestDir: "{tmp}"; Flags: deleteafterinstall
Source: "{app}\setups\data-1.bin"; DestDir: "{tmp}"; Flags: deleteafterinstall
Source: "{app}\setups\data-2.bin"; DestDir: "{tmp}"; Flags: deleteafterinstall
Source: "{app}\notes.exe"; DestDir: "{app}"

[Run]
Filename: "{tmp}\tool-setup.exe"; Parameters: "/SILENT"
Filename: "{tmp}\data.exe"; Parameters: "/SILENT"
