[Setup]
AppName=Tavrix Encrypted Sample
AppVerName=Tavrix Encrypted Sample 2.0
DefaultDirName={pf}\Tavrix Encrypted
Encryption=yes
Password=yes

[Files]
Source: "{app}\public.txt"; DestDir: "{app}"
Source: "{app}\licence.key"; DestDir: "{app}"
Source: "{app}\secret\plans.txt"; DestDir: "{app}\secret"
Source: "{app}\secret\tool.dll"; DestDir: "{app}\secret"
