// SPDX-License-Identifier: MIT
// The stored form of the demo's main window, read at start-up.
#include "demo/frmZRKPageControl.h"

namespace zrk {

// Holds the demo window's layout as stored form text: nested object ... end blocks give each
// control's class, its bounds relative to its parent, its properties and, by name, the form
// methods its events call, which are handlers of TfrmZRKPageControl. The option controls sit to
// the right of and below the page control pg, whose four tab sheets hold sample controls. The
// three plain combo boxes all call ZRKComboBox1Change. The order of each Items.Strings list is the
// index the tour passes to Choose. The built-in session's points fall inside these bounds: 478,65
// lies in ZRKComboBox1, which spans 409–549 by 55–76.
const std::string_view ZRKPageControlFormText = R"(object frmZRKPageControl: TfrmZRKPageControl
  Left = 364
  Top = 212
  ActiveControl = pg
  Caption = 'ZRKPageControl demo'
  ClientHeight = 445
  ClientWidth = 558
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OnCreate = FormCreate
  object Label1: TLabel
    Left = 409
    Top = 354
    Width = 35
    Height = 13
    Caption = 'OffsetX'
  end
  object Label2: TLabel
    Left = 409
    Top = 401
    Width = 35
    Height = 13
    Caption = 'OffsetY'
  end
  object Label3: TLabel
    Left = 10
    Top = 401
    Width = 57
    Height = 13
    Caption = 'TabBKColor'
  end
  object Label4: TLabel
    Left = 121
    Top = 401
    Width = 41
    Height = 13
    Caption = 'HotColor'
  end
  object Label5: TLabel
    Left = 121
    Top = 353
    Width = 56
    Height = 13
    Caption = 'Pages color'
  end
  object Label6: TLabel
    Left = 10
    Top = 353
    Width = 59
    Height = 13
    Caption = 'Control color'
  end
  object Label7: TLabel
    Left = 296
    Top = 355
    Width = 50
    Height = 13
    Caption = 'TabHeight'
  end
  object ZRKCheckBox1: TZRKCheckBox
    Left = 409
    Top = 259
    Width = 103
    Height = 17
    Alignment.Alignment = agTopLeft
    Alignment.Spacing = 4
    Caption = 'CtlXP'
    TabOrder = 0
    OnChange = ZRKCheckBox1Change
  end
  object ZRKComboBox1: TZRKComboBox
    Left = 409
    Top = 55
    Width = 140
    Height = 21
    Color = clWhite
    Style = csDropDownList
    TabOrder = 1
    OnChange = ZRKComboBox1Change
    Items.Strings = (
      'tsTabs'
      'tsButtons'
      'tsFlatButtons'
      'tsSquareTabs'
      'tsNetTabs')
  end
  object ZRKComboBox2: TZRKComboBox
    Left = 409
    Top = 83
    Width = 140
    Height = 21
    Color = clWhite
    Style = csDropDownList
    TabOrder = 2
    OnChange = ZRKComboBox1Change
    Items.Strings = (
      'Clear'
      '1 Item'
      '3 Items'
      '8 items'
      '15 items')
  end
  object ZRKButton1: TZRKButton
    Left = 410
    Top = 20
    Width = 95
    Height = 25
    Caption = 'Options'
    TabOrder = 4
    OnClick = ZRKButton1Click
  end
  object ZRKComboBox3: TZRKComboBox
    Left = 409
    Top = 112
    Width = 140
    Height = 21
    Color = clWhite
    Style = csDropDownList
    TabOrder = 3
    OnChange = ZRKComboBox1Change
    Items.Strings = (
      'tpTop'
      'tpBottom'
      'tpLeft'
      'tpRight')
  end
  object ZRKCheckBox2: TZRKCheckBox
    Left = 409
    Top = 142
    Width = 81
    Height = 17
    Alignment.Alignment = agTopLeft
    Alignment.Spacing = 4
    Caption = 'MultiLine'
    MultiLine = False
    TabOrder = 5
    OnChange = ZRKCheckBox2Change
  end
  object ZRKCheckBox3: TZRKCheckBox
    Left = 409
    Top = 166
    Width = 97
    Height = 17
    Alignment.Alignment = agTopLeft
    Alignment.Spacing = 4
    Caption = 'RaggedRight'
    MultiLine = False
    TabOrder = 6
    OnChange = ZRKCheckBox2Change
  end
  object ZRKSpinEdit1: TZRKSpinEdit
    Left = 408
    Top = 369
    Width = 100
    Height = 21
    Bevel.Mode = bmWindows
    Caret.BlinkRate = 530
    AutoSelect = True
    TabOrder = 7
    OnChange = ZRKSpinEdit1Change
  end
  object ZRKSpinEdit2: TZRKSpinEdit
    Left = 408
    Top = 417
    Width = 100
    Height = 21
    Bevel.Mode = bmWindows
    Caret.BlinkRate = 530
    AutoSelect = True
    TabOrder = 8
    OnChange = ZRKSpinEdit2Change
  end
  object pg: TZRKPageControl
    Left = 10
    Top = 10
    Width = 391
    Height = 327
    ActivePage = ZRKTabSheet1
    Font.Charset = ANSI_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
    StartFirstPage = False
    TabOrder = 9
    HotTrack = True
    ImageList = ImageList1
    MinTabWidth = 0
    OffsetX = 5
    OffsetY = 4
    RaggedRight = False
    ThemeMode = ttmNone
    DockOrientation = doNoOrient
    OnChange = pgChange
    object ZRKTabSheet1: TZRKTabSheet
      Left = 2
      Top = 32
      Width = 387
      Height = 293
      Align = alClient
      Bevel.Mode = bmCustom
      Caption = 'ZRKT&abSheet1'
      Color = clInfoBk
      object ZRKCheckBox: TZRKCheckBox
        Left = 40
        Top = 198
        Width = 105
        Height = 17
        Alignment.Alignment = agTopLeft
        Alignment.Spacing = 4
        Caption = 'ZRKCheckBox4'
        Color = clHighlight
        ThemeMode = ttmNone
        TabOrder = 0
      end
      object ZRKRadioGroup1: TZRKRadioGroup
        Left = 32
        Top = 44
        Width = 178
        Height = 98
        Bevel.Mode = bmWindows
        BtnAlignment.Alignment = agCenterLeft
        Caption = 'ZRKRadioGroup1'
        CaptionFont.Charset = DEFAULT_CHARSET
        CaptionFont.Color = clWindowText
        CaptionFont.Height = -11
        CaptionFont.Name = 'MS Sans Serif'
        CaptionFont.Style = []
        Color = clInfoBk
        Items.Strings = (
          'Test 1'
          'Test 2'
          'Test 3')
        TabOrder = 1
      end
      object ZRKButton3: TZRKButton
        Left = 100
        Top = 162
        Width = 75
        Height = 24
        Caption = 'ZRKButton3'
        TabOrder = 2
      end
      object ZRKRadioButton1: TZRKRadioButton
        Left = 224
        Top = 45
        Width = 105
        Height = 17
        Alignment.Alignment = agTopLeft
        Alignment.Spacing = 4
        Caption = 'ZRKRadioButton1'
        TabOrder = 3
      end
      object ZRKCheckGroup1: TZRKCheckGroup
        Left = 200
        Top = 181
        Width = 151
        Height = 91
        Bevel.Mode = bmWindows
        BtnAlignment.Alignment = agCenterLeft
        Caption = 'ZRKCheckGroup1'
        Color = clRed
        Items.Strings = (
          'test 1'
          'test 2'
          'test 3')
        TabOrder = 4
        Value = -1
      end
      object ZRKSimplePanel1: TZRKSimplePanel
        Left = 248
        Top = 96
        Width = 89
        Height = 57
        Bevel.Mode = bmWindows
        Color = clBtnHighlight
        TabOrder = 5
      end
      object ZRKGroupBox2: TZRKGroupBox
        Left = 32
        Top = 224
        Width = 161
        Height = 57
        Bevel.Mode = bmWindows
        Caption = 'ZRKGroupBox2'
        Color = clInfoBk
        TabOrder = 6
        object ZRKCheckBox6: TZRKCheckBox
          Left = 16
          Top = 24
          Width = 105
          Height = 17
          Alignment.Alignment = agTopLeft
          Alignment.Spacing = 4
          Caption = 'ZRKCheckBox6'
          TabOrder = 0
        end
      end
    end
    object ZRKTabSheet2: TZRKTabSheet
      Left = 2
      Top = 32
      Width = 387
      Height = 293
      Align = alClient
      Bevel.Mode = bmCustom
      Caption = 'ZRKTabSheet2'
      Color = clGray
      object ZRKButton2: TZRKButton
        Left = 24
        Top = 24
        Width = 75
        Height = 25
        Caption = 'ZRKButton2'
        TabOrder = 0
      end
      object ZRKGroupBox1: TZRKGroupBox
        Left = 29
        Top = 73
        Width = 168
        Height = 101
        Bevel.Mode = bmWindows
        Caption = 'ZRKGroupBox1'
        Color = clGray
        TabOrder = 1
        object ZRKRadioButton2: TZRKRadioButton
          Left = 29
          Top = 38
          Width = 105
          Height = 17
          Alignment.Alignment = agTopLeft
          Alignment.Spacing = 4
          Caption = 'ZRKRadioButton2'
          TabOrder = 0
        end
      end
    end
    object ZRKTabSheet3: TZRKTabSheet
      Left = 2
      Top = 32
      Width = 387
      Height = 293
      Align = alClient
      Bevel.Mode = bmCustom
      Caption = 'ZRKTabSheet3'
      Color = clSilver
      object ZRKSpeedButton1: TZRKSpeedButton
        Left = 16
        Top = 24
        Width = 121
        Height = 22
        AutoSize = False
        Caption = 'ZRKSpeedButton'
      end
    end
    object ZRKTabSheet4: TZRKTabSheet
      Left = 2
      Top = 32
      Width = 387
      Height = 293
      Align = alClient
      Bevel.Mode = bmCustom
      Caption = 'ZRKTabSheet4'
    end
  end
  object ZRKColorComboBox1: TZRKColorComboBox
    Left = 10
    Top = 417
    Width = 97
    Height = 21
    Color = clWhite
    Options = [coDefaultColors, coSystemColors, coAllowAnyColor, coAllowDialog]
    TabOrder = 10
    OnSelect = ZRKColorComboBox1Select
  end
  object ZRKColorComboBox2: TZRKColorComboBox
    Left = 121
    Top = 417
    Width = 97
    Height = 21
    Color = clWhite
    Options = [coDefaultColors, coSystemColors, coAllowAnyColor, coAllowDialog]
    TabOrder = 11
    OnSelect = ZRKColorComboBox2Select
  end
  object ZRKColorComboBox3: TZRKColorComboBox
    Left = 121
    Top = 369
    Width = 101
    Height = 21
    Color = clWhite
    Options = [coDefaultColors, coSystemColors, coAllowAnyColor, coAllowDialog]
    TabOrder = 12
    OnSelect = ZRKColorComboBox3Select
  end
  object ZRKCheckBox4: TZRKCheckBox
    Left = 409
    Top = 286
    Width = 136
    Height = 27
    Alignment.Alignment = agTopLeft
    Alignment.Spacing = 4
    Caption = 'Active Page'#13#10'ParentBackground'
    TabOrder = 13
    OnChange = ZRKCheckBox4Change
  end
  object ZRKCheckBox5: TZRKCheckBox
    Left = 409
    Top = 189
    Width = 104
    Height = 36
    Alignment.Alignment = agTopLeft
    Alignment.Spacing = 4
    Caption = 'Active Page enabled'
    TabOrder = 14
    OnChange = ZRKCheckBox5Change
  end
  object ZRKColorComboBox4: TZRKColorComboBox
    Left = 10
    Top = 369
    Width = 97
    Height = 21
    Color = clWhite
    Options = [coDefaultColors, coSystemColors, coAllowAnyColor, coAllowDialog]
    TabOrder = 15
    OnSelect = ZRKColorComboBox4Select
  end
  object ZRKSpinEdit3: TZRKSpinEdit
    Left = 295
    Top = 369
    Width = 100
    Height = 21
    Bevel.Mode = bmWindows
    Caret.BlinkRate = 530
    AutoSelect = True
    TabOrder = 16
    OnChange = ZRKSpinEdit3Change
  end
  object ImageList1: TImageList
    BkColor = clPurple
    Masked = False
  end
end
)";

} // namespace zrk
