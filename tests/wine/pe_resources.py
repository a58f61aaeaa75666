#!/usr/bin/python3
"""Checks what Windows reads from the resources of the three programs we ship.

    pe_resources.py VERSION program|installer|uninstaller FILE

The version resource names the program as Task Manager and Explorer show
it; the manifest says how Windows starts it. Prints each fault and exits 1
when there is one.
"""
import sys
import xml.etree.ElementTree as ElementTree

import pefile

RT_MANIFEST = 24
Win10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
Asm1 = "{urn:schemas-microsoft-com:asm.v1}"
Asm3 = "{urn:schemas-microsoft-com:asm.v3}"
Compat = "{urn:schemas-microsoft-com:compatibility.v1}"
Dpi2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
Dpi2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"

Company = "The Jettora authors"
Copyright = "Copyright (c) 2026 The Jettora authors, MIT licence"


def expected(version, kind):
    """The version fields and what the manifest must say, for each kind."""
    common = {"ProductName": "Jettora", "ProductVersion": version, "FileVersion": version,
              "CompanyName": Company, "LegalCopyright": Copyright}
    return {
        "program": (dict(common, FileDescription="Jettora", OriginalFilename="jettora.exe"),
                    {"level": "asInvoker", "dpiAware": "true/pm", "dpiAwareness": "PerMonitorV2"}),
        "installer": (dict(common, FileDescription=f"Jettora {version} installer"),
                      {"level": "requireAdministrator", "dpiAware": "true"}),
        "uninstaller": (dict(common, FileDescription=f"Jettora {version} uninstaller",
                             OriginalFilename="Uninstall.exe"),
                        {"level": "requireAdministrator", "dpiAware": "true"}),
    }[kind]


def version_fields(pe):
    fields = {}
    for info in getattr(pe, "FileInfo", None) or []:
        for entry in info:
            if entry.Key == b"StringFileInfo":
                for table in entry.StringTable:
                    fields.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return fields


def manifests(pe):
    found = []
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != RT_MANIFEST:
            continue
        for name in kind.directory.entries:
            for language in name.directory.entries:
                data = language.data.struct
                found.append((name.id, pe.get_data(data.OffsetToData, data.Size)))
    return found


def manifest_facts(text):
    root = ElementTree.fromstring(text)
    facts = {}
    level = root.find(f"{Asm3}trustInfo/{Asm3}security/{Asm3}requestedPrivileges/{Asm3}requestedExecutionLevel")
    facts["level"] = level.get("level") if level is not None else None
    settings = root.find(f"{Asm3}application/{Asm3}windowsSettings")
    for key, space in (("dpiAware", Dpi2005), ("dpiAwareness", Dpi2016)):
        node = settings.find(f"{space}{key}") if settings is not None else None
        facts[key] = node.text.strip() if node is not None else None
    facts["win10"] = any(os.get("Id") == Win10 for os in root.iter(f"{Compat}supportedOS"))
    facts["controls6"] = any(
        identity.get("name") == "Microsoft.Windows.Common-Controls" and identity.get("version") == "6.0.0.0"
        for identity in root.iter(f"{Asm1}assemblyIdentity"))
    return facts


def faults(version, kind, path):
    fields, wanted = expected(version, kind)
    pe = pefile.PE(path, fast_load=False)
    found = []
    have = version_fields(pe)
    for key, value in fields.items():
        if have.get(key) != value:
            found.append(f"{key} is {have.get(key)!r}, not {value!r}")
    # Windows reads the process's manifest from resource 1 alone.
    texts = [text for number, text in manifests(pe) if number == 1]
    if len(texts) != 1:
        return found + [f"{len(texts)} manifests where Windows looks for one"]
    facts = manifest_facts(texts[0])
    for key, value in dict(wanted, win10=True, controls6=True).items():
        if facts.get(key) != value:
            found.append(f"the manifest's {key} is {facts.get(key)!r}, not {value!r}")
    return found


def main():
    version, kind, path = sys.argv[1:]
    found = faults(version, kind, path)
    for fault in found:
        print(f"{path}: {fault}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
