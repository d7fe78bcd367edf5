[Setup]
AppName=Tavrix Bundled Tool
AppVerName=Tavrix Bundled Tool 0.3
DefaultDirName={pf}\Tavrix Tool

[Files]
Source: "{app}\tool.txt"; DestDir: "{app}"
Source: "{app}\tool-data.txt"; DestDir: "{app}"
